// The print view: each finished print as pages below the screen, for the browser's
// print dialog and as PNG downloads.
import { Download } from './download.js';

const $ = (id) => document.getElementById(id);

export class PrintView {
  constructor() {
    $('print-all').onclick = () => window.print();
  }

  // Pages of dots, 120 an inch across and 72 down, a bit a dot, each drawn as round pin
  // strikes on a Letter sheet at 180 pixels an inch, its ink where `places` (scale, left
  // and top in inches, three a page) puts it, as the preview puts it.
  show(dots, width, height, places, pages) {
    const rowBytes = (width + 7) >> 3;
    const number = $('print-list').children.length + 1;
    const ppi = 180;
    for (let n = 0; n < pages; n++) {
      const [scale, left, top] = places.subarray(3 * n, 3 * n + 3);
      const canvas = document.createElement('canvas');
      canvas.width = 8.5 * ppi;
      canvas.height = 11 * ppi;
      const c = canvas.getContext('2d');
      c.fillStyle = '#fff';
      c.fillRect(0, 0, canvas.width, canvas.height);
      c.fillStyle = '#000';
      c.beginPath();
      const radius = (scale * ppi * 0.5) / 72;
      for (let y = 0; y < height; y++) {
        const row = (n * height + y) * rowBytes;
        const cy = (top + (scale * (y + 0.5)) / 72) * ppi;
        for (let x = 0; x < width; x++) {
          if (!(dots[row + (x >> 3)] & (0x80 >> (x & 7)))) continue;
          const cx = (left + (scale * (x + 0.5)) / 120) * ppi;
          c.moveTo(cx + radius, cy);
          c.arc(cx, cy, radius, 0, 2 * Math.PI);
        }
      }
      c.fill();
      const name = `print-${number}-page-${n + 1}.png`;
      const box = document.createElement('div');
      box.className = 'print';
      const label = document.createElement('span');
      label.textContent = `Print ${number}, page ${n + 1} of ${pages}`;
      const save = document.createElement('button');
      save.type = 'button';
      save.textContent = 'Download PNG';
      save.onclick = () => canvas.toBlob((blob) => Download(blob, name), 'image/png');
      box.append(label, canvas, save);
      $('print-list').append(box);
    }
    $('prints').hidden = false;
  }
}
