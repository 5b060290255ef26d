// The monitor: the DOS text screen of the start-up questions, which gives way to the
// canvas when graphics starts, and full screen.
import { KeysToScreen } from './typing.js';

const $ = (id) => document.getElementById(id);

// The DOS text screen: 80 columns by 25 rows, written a byte at a time.
class TextScreen {
  constructor(element) {
    this.element = element;
    this.clear();
  }

  clear() {
    this.rows = Array.from({ length: 25 }, () => []);
    this.row = 0;
    this.column = 0;
    this.show();
  }

  write(byte) {
    if (byte === 13) this.column = 0;
    else if (byte === 10) this.lineFeed();
    else if (byte === 8) this.column = Math.max(0, this.column - 1);
    else if (byte !== 7) {
      if (this.column >= 80) {
        this.column = 0;
        this.lineFeed();
      }
      this.rows[this.row][this.column++] = String.fromCharCode(byte);
    }
    this.showSoon();
  }

  lineFeed() {
    if (++this.row < 25) return;
    this.rows.shift();
    this.rows.push([]);
    this.row = 24;
  }

  showSoon() {
    if (this.pending) return;
    this.pending = true;
    queueMicrotask(() => this.show());
  }

  show() {
    this.pending = false;
    const text = this.rows.map((r) => Array.from(r, (c) => c || ' ').join(''));
    const line = text[this.row].padEnd(this.column + 1);
    text[this.row] = line.slice(0, this.column);
    const after = line.slice(this.column + 1);
    this.element.textContent = '';
    this.element.append(text.slice(0, this.row + 1).join('\n'));
    const cursor = document.createElement('span');
    cursor.className = 'cursor';
    cursor.textContent = '_';
    this.element.append(cursor, after + '\n' + text.slice(this.row + 1).join('\n'));
    this.blink(cursor);
  }

  // The cursor blinks twice a second, as the DOS one does, for five seconds after the
  // screen last changed, and then stays: each blink is a repaint, and a page that waits
  // for the user should cost nothing.
  blink(cursor) {
    this.stopBlinking();
    let toggles = 10;
    const toggle = () => {
      cursor.style.visibility = cursor.style.visibility ? '' : 'hidden';
      if (--toggles > 0) this.blinking = setTimeout(toggle, 500);
    };
    this.blinking = setTimeout(toggle, 500);
  }

  stopBlinking() {
    clearTimeout(this.blinking);
  }
}

// An element's box inside its padding.
function ContentBox(element) {
  const box = element.getBoundingClientRect(), style = getComputedStyle(element);
  const along = (a, b) => parseFloat(style[a]) + parseFloat(style[b]);
  return { width: box.width - along('paddingLeft', 'paddingRight'), height: box.height - along('paddingTop', 'paddingBottom') };
}

export class Monitor {
  screenOpen = false;
  pixelsPut = 0;     // how many screen pixels the program has sent to the canvas
  changed = null;    // the screen's rectangles the next frame draws again, null for all
  output = '';       // all the program wrote on the console
  graphicsText = ''; // what it wrote on the console while the canvas was shown

  // `bell` rings the text screen's BEL; in graphics mode the program sounds it itself.
  constructor(bell) {
    this.bell = bell;
    this.console = new TextScreen($('console'));
    window.addEventListener('resize', () => this.screenOpen && this.drawSoon(null));
    document.addEventListener('fullscreenchange', () => {
      if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
      this.drawSoon(null);
    });
    // Keys are the screen's: a button clicked hands them back to it.
    $('fullscreen').onclick = () => {
      KeysToScreen();
      this.toggleFullscreen();
    };
  }

  // A byte of the program's standard output, which is the text screen.
  write(byte) {
    this.output += String.fromCharCode(byte);
    if (!$('display').hidden && byte !== 7) this.graphicsText += String.fromCharCode(byte);
    if (byte === 7 && !this.screenOpen) this.bell();
    this.console.write(byte);
  }

  open(width, height) {
    const screen = $('screen');
    screen.width = width;
    screen.height = height;
    this.screenContext = screen.getContext('2d', { willReadFrequently: true });
    // The screen's pixels, kept here: a changed rectangle is copied in and put from it,
    // so an update makes no garbage.
    this.pixels = new ImageData(width, height);
    this.pixelWords = new Uint32Array(this.pixels.data.buffer);
    this.screenOpen = true;
    // As a DOS text screen gives way to graphics mode.
    this.console.stopBlinking();
    $('console').hidden = true;
    $('display').hidden = false;
    this.drawSoon(null);
  }

  // The rectangle's pixels are words[from...], in rows of w.
  putPixels(words, from, x, y, w, h) {
    this.pixelsPut += w * h;
    const to = this.pixelWords, width = this.pixels.width;
    for (let row = 0; row < h; row++) {
      const start = (y + row) * width + x, source = from + row * w;
      for (let column = 0; column < w; column++) to[start + column] = words[source + column];
    }
    this.screenContext.putImageData(this.pixels, 0, 0, x, y, w, h);
    this.drawSoon({ x, y, w, h });
  }

  // Graphics off: the text screen comes back when the program ends of its own accord
  // (after graphics there is only the end); the platform's own shutdown takes the
  // window away too, but ended by a break or an error stop the last screen stays.
  close() {
    this.screenOpen = false;
  }

  showTextScreen() {
    $('display').hidden = true;
    $('console').hidden = false;
    this.console.clear();
    this.graphicsText = '';
  }

  // The next frame draws the screen's rectangles changed until then; null is all of it
  // (a new screen, a new size).
  drawSoon(area) {
    if (area === null) this.changed = null;
    else if (this.changed) this.changed.push(area);
    if (this.drawing) return;
    this.drawing = true;
    requestAnimationFrame(() => {
      this.drawing = false;
      const areas = this.changed;
      this.changed = [];
      this.draw(areas);
    });
  }

  // Whole-number scaling here (sharp), then the browser's own smooth scaling for what
  // remains, into a 4:3 picture as large as the monitor allows; each row of dots stays
  // the same height. The canvas holds only the whole-number picture, not one as large as
  // the screen it is shown on. Only the rectangles `areas` of the screen are drawn again
  // (all of it for null).
  draw(areas) {
    const screen = $('screen'), display = $('display');
    const monitor = ContentBox($('monitor'));
    const ratio = window.devicePixelRatio || 1;
    const cssWidth = Math.max(1, Math.floor(Math.min(monitor.width, (monitor.height * 4) / 3)));
    const cssHeight = Math.max(1, Math.floor((cssWidth * 3) / 4));
    const kx = Math.max(1, Math.floor((cssWidth * ratio) / screen.width));
    const ky = Math.max(1, Math.floor((cssHeight * ratio) / screen.height));
    if (display.width !== screen.width * kx || display.height !== screen.height * ky) {
      display.width = screen.width * kx;
      display.height = screen.height * ky;
      areas = null;
    }
    display.style.width = cssWidth + 'px';
    display.style.height = cssHeight + 'px';
    // In software, as the screen's own canvas is: its picture is copied from there at
    // each frame anyway, and WebKit holds some 5 MiB more for an accelerated display.
    const d = display.getContext('2d', { willReadFrequently: true });
    d.save();
    if (areas) {
      d.beginPath();
      for (const a of areas) d.rect(a.x * kx, a.y * ky, a.w * kx, a.h * ky);
      d.clip();
    }
    d.imageSmoothingEnabled = false;
    d.drawImage(screen, 0, 0, display.width, display.height);
    d.restore();
  }

  async screenPicture() {
    if (!this.screenContext) return null;
    const blob = await new Promise((resolve) => $('screen').toBlob(resolve, 'image/png'));
    return blob ? new Uint8Array(await blob.arrayBuffer()) : null;
  }

  async toggleFullscreen() {
    if (document.fullscreenElement) {
      await document.exitFullscreen();
      return;
    }
    // A phone's WebKit has no full screen for anything but a video.
    if (!$('monitor').requestFullscreen) return;
    await $('monitor').requestFullscreen().catch(() => {});
    // In full screen Esc and the browser's other keys can be the editor's.
    if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock().catch(() => {});
  }
}
