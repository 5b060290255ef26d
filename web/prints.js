// The print view: each finished print as pages over the page at the right, on the
// paper chosen, for the browser's print dialog, as PNG downloads and as a PDF.
import { Download } from './download.js';
import { ChosenPaper, Papers, SetPrintedSheet, UsePaper } from './paper.js';
import { KeysToScreen } from './typing.js';

const $ = (id) => document.getElementById(id);

// The print's bytes as the PDF that zylk3tool preview makes, its text over the dots, by
// the program's own writer (web/page_pdf.cpp): on `sheet`, of the pages the view shows.
function PrintPdf(stream, sheet, pages, title) {
  const input = _malloc(stream.length + 1), titleSize = lengthBytesUTF8(title) + 1, named = _malloc(titleSize);
  HEAPU8.set(stream, input);
  stringToUTF8(title, named, titleSize);
  const size = _PagePrintPdf(input, stream.length, sheet.width, sheet.height, pages, named);
  _free(input);
  _free(named);
  return HEAPU8.slice(_PagePdfBytes(), _PagePdfBytes() + size);
}

export class PrintView {
  prints = []; // the run's prints by number, as pages on each paper

  constructor() {
    this.paper = ChosenPaper();
    SetPrintedSheet(this.paper);
    $('paper').value = this.paper;
    $('paper').onchange = (e) => {
      this.choosePaper(e.target.value);
      KeysToScreen();
    };
    $('print-all').onclick = () => {
      window.print();
      KeysToScreen();
    };
    // Keys are the screen's: a button clicked hands them back to it.
    $('close-prints').onclick = () => {
      $('prints').hidden = true;
      KeysToScreen();
    };
    $('show-prints').onclick = () => {
      $('prints').hidden = false;
      KeysToScreen();
    };
  }

  // Print number `print` on one paper: drawn when it is the paper chosen.
  show(print, paper, dots, width, height, places, pages, stream) {
    const shown = (this.prints[print - 1] ||= { stream });
    shown[paper] = { dots, width, height, places, pages };
    if (paper !== this.paper) return;
    const first = this.draw(print);
    // The print comes into sight over the page, its first page at the top; the keys stay
    // the editor's.
    $('prints').hidden = false;
    $('show-prints').hidden = false;
    first.scrollIntoView({ block: 'start' });
  }

  // Pages of dots, 120 an inch across and 72 down, a bit a dot, each drawn as round pin
  // strikes on the sheet at 180 pixels an inch, its ink where `places` (scale, left and
  // top in inches, three a page) puts it, as the preview puts it. Shown at the sheet's
  // own size.
  draw(number) {
    const { dots, width, height, places, pages } = this.prints[number - 1][this.paper];
    const sheet = Papers[this.paper];
    const rowBytes = (width + 7) >> 3;
    const ppi = 180;
    const boxes = [];
    for (let n = 0; n < pages; n++) {
      const [scale, left, top] = places.subarray(3 * n, 3 * n + 3);
      const canvas = document.createElement('canvas');
      canvas.width = Math.round(sheet.width * ppi);
      canvas.height = Math.round(sheet.height * ppi);
      canvas.style.width = sheet.width + 'in';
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
      save.onclick = () => {
        canvas.toBlob((blob) => Download(blob, name), 'image/png');
        KeysToScreen();
      };
      box.append(label, canvas, save);
      boxes.push(box);
    }
    const pdf = document.createElement('button');
    pdf.type = 'button';
    pdf.textContent = 'Download PDF';
    pdf.title = `Download print ${number} as PDF`;
    pdf.onclick = () => {
      const bytes = PrintPdf(this.prints[number - 1].stream, sheet, pages, `Print ${number}`);
      Download(new Blob([bytes], { type: 'application/pdf' }), `print-${number}.pdf`);
      KeysToScreen();
    };
    boxes[0].append(pdf);
    $('print-list').append(...boxes);
    return boxes[0];
  }

  // Every print laid out again on the paper chosen.
  choosePaper(paper) {
    this.paper = paper;
    UsePaper(paper);
    $('print-list').replaceChildren();
    this.prints.forEach((print, n) => this.draw(n + 1));
  }
}
