// The page around the program: the DOS text screen and the monitor, the keyboard, the
// folder in the browser's storage with its file panel, the print view, and the end.
// zylk3.js (the program) calls in through Module.page (page_library.js).
'use strict';

const Folder = '/files';
const ProgramFolder = '/zylk3';
const $ = (id) => document.getElementById(id);

// Settings come from the page's address, in the words of the environment variables.
// Keys and the printer's file act on the folder's files (a key script can save over a
// document), and an address can come from anyone's link: the user says yes to them first.
function SettingsFromAddress() {
  const address = new URLSearchParams(location.search);
  const env = {};
  if (address.has('adapter')) env.ZYLK3_ADAPTER = address.get('adapter');
  const acting = [['keys', 'keys typed before yours'], ['printer', 'prints go to']].filter(([name]) => address.has(name));
  const question = 'This address sets the editor up:\n\n' +
    acting.map(([name, what]) => `${what}: ${address.get(name)}`).join('\n') +
    '\n\nUse these settings? (Cancel starts without them.)';
  if (acting.length && confirm(question)) {
    for (const [name] of acting) env['ZYLK3_' + name.toUpperCase()] = address.get(name);
  }
  // lines=16 or 32 answers the page-size question, which EGA and VGA ask first.
  const lines = address.get('lines');
  const adapter = (env.ZYLK3_ADAPTER || 'vga').toLowerCase();
  if ((lines === '16' || lines === '32') && (adapter === 'ega' || adapter === 'vga')) {
    env.ZYLK3_KEYS = (lines === '32' ? 'y' : 'n') + (env.ZYLK3_KEYS || '');
  }
  return env;
}

// Hands the bytes to the browser's downloads, under that name.
function Download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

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
    page.output += String.fromCharCode(byte);
    if (!$('display').hidden && byte !== 7) page.graphicsText += String.fromCharCode(byte);
    if (byte === 13) this.column = 0;
    else if (byte === 10) this.lineFeed();
    else if (byte === 8) this.column = Math.max(0, this.column - 1);
    else if (byte === 7) {
      // In graphics mode the program sounds the bell itself.
      if (!page.screenOpen) page.beep();
    }
    else {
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
  }

  text() {
    return this.rows.map((r) => Array.from(r, (c) => c || ' ').join('').trimEnd()).join('\n').trimEnd();
  }
}

// KeyPositions and KeyBits come from key_bits.js, which the build writes from the
// program's own headers.

// The key's character goes in the packed event when it is plain ASCII; any other one
// character rides as the event's text.
function PackKey(e, release) {
  const position = KeyPositions[e.code];
  if (position === undefined) return -1;
  const c = e.key.length === 1 ? e.key.charCodeAt(0) : 0;
  let packed = position | ((c >= 32 && c < 127 ? c : 0) << 8);
  if (!release && !(c >= 32 && c < 127) && [...e.key].length === 1) packed |= KeyBits.Text;
  if (e.shiftKey) packed |= KeyBits.Shift;
  if (e.ctrlKey) packed |= KeyBits.Ctrl;
  if (e.altKey) packed |= KeyBits.Alt;
  if (e.getModifierState('NumLock')) packed |= KeyBits.NumLock;
  if (e.getModifierState('CapsLock')) packed |= KeyBits.CapsLock;
  if (e.getModifierState('AltGraph')) packed |= KeyBits.AltGraph;
  if (e.repeat) packed |= KeyBits.Repeat;
  if (release) packed |= KeyBits.Release;
  return packed;
}

const page = {
  console: new TextScreen($('console')),
  keys: [],
  texts: [],          // the text of each queued key event with the Text bit, in order
  takenText: '',
  wake: null,         // the program's wait for a key, while it waits
  running: true,
  screenOpen: false,
  folderRead: false,  // the folder is read in from the browser's storage
  pixelsPut: 0,       // how many screen pixels the program has sent to the canvas
  changed: null,      // the screen's rectangles the next frame draws again, null for all
  beeps: 0,           // how often the bell rang
  messages: [],       // the program's lines on stderr
  output: '',         // all it wrote on the console
  graphicsText: '',   // what it wrote on the console while the canvas was shown
  firstQuestionAt: 0, // when the first question showed, in ms after the page was asked for

  // --- the monitor -------------------------------------------------------------
  openScreen(width, height) {
    const screen = $('screen');
    screen.width = width;
    screen.height = height;
    this.screenContext = screen.getContext('2d', { willReadFrequently: true });
    this.screenOpen = true;
    // As a DOS text screen gives way to graphics mode.
    $('console').hidden = true;
    $('display').hidden = false;
    this.drawSoon(null);
  },

  putPixels(rgba, x, y, w, h) {
    this.pixelsPut += w * h;
    this.screenContext.putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), x, y);
    this.drawSoon({ x, y, w, h });
  },

  // Graphics off: the text screen comes back when the program ends of its own accord
  // (after graphics there is only the end); the platform's own shutdown takes the
  // window away too, but ended by a break or an error stop the last screen stays.
  closeScreen() {
    this.screenOpen = false;
  },

  showTextScreen() {
    $('display').hidden = true;
    $('console').hidden = false;
    this.console.clear();
    this.graphicsText = '';
  },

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
  },

  // Whole-number scaling first (sharp), then smoothly for what remains, into a 4:3
  // picture as large as the monitor allows; each row of dots stays the same height.
  // Only the picture's pixels that `areas` of the screen reach are drawn again (all of
  // them for null): the whole picture is drawn through a clip of those, so each pixel
  // comes out as a drawing of the whole would make it.
  draw(areas) {
    const screen = $('screen'), display = $('display');
    const monitor = $('monitor').getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const cssWidth = Math.max(1, Math.floor(Math.min(monitor.width, (monitor.height * 4) / 3)));
    const cssHeight = Math.max(1, Math.floor((cssWidth * 3) / 4));
    const width = Math.round(cssWidth * ratio), height = Math.round(cssHeight * ratio);
    if (display.width !== width || display.height !== height) {
      display.width = width;
      display.height = height;
      display.style.width = cssWidth + 'px';
      display.style.height = cssHeight + 'px';
      areas = null;
    }
    const kx = Math.max(1, Math.floor(width / screen.width));
    const ky = Math.max(1, Math.floor(height / screen.height));
    const scaled = this.scaled || (this.scaled = document.createElement('canvas'));
    if (scaled.width !== screen.width * kx || scaled.height !== screen.height * ky) {
      scaled.width = screen.width * kx;
      scaled.height = screen.height * ky;
      areas = null;
    }
    // Smoothing reaches a pixel or two past a rectangle's edges.
    const clip = (c, sx, sy) => {
      if (!areas) return;
      const margin = Math.ceil(Math.max(sx, sy)) + 1;
      c.beginPath();
      for (const a of areas) {
        const x = Math.floor(a.x * sx) - margin, y = Math.floor(a.y * sy) - margin;
        c.rect(x, y, Math.ceil((a.x + a.w) * sx) + margin - x, Math.ceil((a.y + a.h) * sy) + margin - y);
      }
      c.clip();
    };
    const s = scaled.getContext('2d');
    s.save();
    clip(s, kx, ky);
    s.imageSmoothingEnabled = false;
    s.drawImage(screen, 0, 0, scaled.width, scaled.height);
    s.restore();
    const d = display.getContext('2d');
    d.save();
    clip(d, width / screen.width, height / screen.height);
    d.imageSmoothingEnabled = true;
    d.imageSmoothingQuality = 'high';
    d.drawImage(scaled, 0, 0, width, height);
    d.restore();
  },

  async screenPicture() {
    if (!this.screenContext) return null;
    const blob = await new Promise((resolve) => $('screen').toBlob(resolve, 'image/png'));
    return blob ? new Uint8Array(await blob.arrayBuffer()) : null;
  },

  // --- the keyboard ------------------------------------------------------------
  onKey(e, release) {
    if (!this.running || e.metaKey || (e.target.closest && e.target.closest('button, input, a, label'))) return;
    if (e.code === 'F11') {
      // The BIOS read never delivers F11: it is the monitor's.
      if (!release) this.toggleFullscreen();
      e.preventDefault();
      return;
    }
    const packed = PackKey(e, release);
    if (packed < 0) return;
    e.preventDefault();
    this.startAudio();
    // Only Alt's release matters: it ends a number typed on the keypad.
    if (release && e.code !== 'AltLeft' && e.code !== 'AltRight') return;
    this.queueKey(packed, e.key);
  },

  queueKey(packed, text) {
    this.keys.push(packed);
    if (packed & KeyBits.Text) this.texts.push(text);
    this.wakeUp();
  },

  // Text with no key (an input method's, a phone keyboard's): the program types it as
  // its paste does (page.h, PageTakeText).
  typeText(text) {
    if (this.running && text) this.queueKey(KeyBits.Text, text);
  },

  waitForKeys(timeoutMs, wake) {
    this.refreshFiles();
    if (this.keys.length) return wake();
    this.wake = wake;
    if (timeoutMs >= 0) setTimeout(() => this.wakeUp(), timeoutMs);
  },

  wakeUp() {
    const wake = this.wake;
    this.wake = null;
    if (wake) wake();
  },

  takeKey() {
    if (!this.keys.length) return -1;
    const packed = this.keys.shift();
    this.takenText = packed & KeyBits.Text ? this.texts.shift() : '';
    return packed;
  },

  takeText() {
    return this.takenText;
  },

  // Waiting for a key with none left to read: the key script (if any) has been typed.
  idle() {
    return this.wake !== null && this.keys.length === 0;
  },

  async toggleFullscreen() {
    if (document.fullscreenElement) {
      await document.exitFullscreen();
      return;
    }
    await $('monitor').requestFullscreen().catch(() => {});
    // In full screen Esc and the browser's other keys can be the editor's.
    if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock().catch(() => {});
  },

  // --- the speaker -------------------------------------------------------------
  startAudio() {
    if (!this.audio && window.AudioContext) this.audio = new AudioContext();
    if (this.audio && this.audio.state === 'suspended') this.audio.resume();
  },

  // The PC speaker's bell: about 896 Hz, an eighth of a second, one at a time.
  beep() {
    this.beeps++;
    const audio = this.audio;
    if (!audio || audio.state !== 'running' || this.sounding) return;
    const tone = audio.createOscillator(), level = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 896;
    level.gain.value = 0.08;
    tone.connect(level).connect(audio.destination);
    this.sounding = true;
    tone.onended = () => { this.sounding = false; };
    tone.start();
    tone.stop(audio.currentTime + 0.12);
  },

  // --- the clipboard -----------------------------------------------------------
  putClipboard(text) {
    if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
  },

  async clipboardText() {
    if (!navigator.clipboard) return null;
    return navigator.clipboard.readText().catch(() => null);
  },

  // --- the folder --------------------------------------------------------------
  // The folder's files by name, each looked at once: no folders, no hidden files.
  files() {
    return FS.readdir(Folder).filter((name) => !name.startsWith('.')).sort()
      .map((name) => ({ name, stat: FS.stat(Folder + '/' + name) }))
      .filter(({ stat }) => FS.isFile(stat.mode));
  },

  // Looked at on each wait for a key: the program's saves show as they are made.
  refreshFiles() {
    const list = this.files().map(({ name, stat }) => ({ name, size: stat.size, time: +stat.mtime }));
    const key = JSON.stringify(list);
    if (key === this.shownFiles) return;
    this.shownFiles = key;
    const items = list.map(({ name, size }) => {
      const item = document.createElement('li');
      const label = document.createElement('span');
      label.className = 'name';
      label.textContent = name;
      const bytes = document.createElement('span');
      bytes.className = 'size';
      bytes.textContent = size + ' B';
      const get = document.createElement('button');
      get.type = 'button';
      get.textContent = '\u2193';
      get.title = 'Download ' + name;
      get.onclick = () => this.download(name);
      const drop = document.createElement('button');
      drop.type = 'button';
      drop.textContent = '\u00d7';
      drop.title = 'Delete ' + name;
      drop.onclick = () => this.deleteFile(name);
      item.append(label, bytes, get, drop);
      return item;
    });
    $('file-list').replaceChildren(...items);
  },

  // The panel says so when the browser's storage refuses the folder: what it shows
  // then lasts only until the page is left.
  async storeFolder() {
    const stored = await new Promise((resolve) => FS.syncfs(false, (error) => resolve(!error)));
    $('file-note').hidden = stored;
    return stored;
  },

  // A file of the folder is replaced, or deleted, only when the user says so.
  async addFiles(files) {
    // Until the folder is read from the browser's storage there is nothing to add to.
    if (!this.folderRead) return;
    const names = this.files().map((file) => file.name);
    const before = new Map(); // each file added: what the folder held under its name
    for (const file of files) {
      // A name of this folder: no folders, no hidden files.
      const name = file.name.replace(/^.*[\\/]/, '');
      if (!name || name.startsWith('.')) continue;
      if (names.includes(name) && !confirm(`Replace ${name} in the folder with the file added?`)) continue;
      const path = Folder + '/' + name;
      if (!before.has(path)) before.set(path, names.includes(name) ? FS.readFile(path) : null);
      FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    }
    // Files the storage did not take are not kept: the folder is again as it is stored.
    if (!(await this.storeFolder())) {
      for (const [path, old] of before) old ? FS.writeFile(path, old) : FS.unlink(path);
    }
    this.refreshFiles();
    $('monitor').focus();
  },

  download(name) {
    Download(new Blob([FS.readFile(Folder + '/' + name)], { type: 'application/octet-stream' }), name);
    $('monitor').focus();
  },

  async deleteFile(name) {
    if (!confirm(`Delete ${name} from the folder?`)) return $('monitor').focus();
    FS.unlink(Folder + '/' + name);
    await this.storeFolder();
    this.refreshFiles();
    $('monitor').focus();
  },

  // --- the print view ----------------------------------------------------------
  // Pages of dots, 120 an inch across and 72 down, a bit a dot, each drawn as round pin
  // strikes on a Letter sheet at 180 pixels an inch, its ink where `places` (scale, left
  // and top in inches, three a page) puts it, as the preview puts it.
  showPrint(dots, width, height, places, pages) {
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
  },

  // --- the end -----------------------------------------------------------------
  runEnded(code) {
    this.running = false;
    this.refreshFiles();
    if (code === 0 && !this.screenOpen) this.showTextScreen();
    // A run-time error stop says its number on the screen; 1 and 2 are otherwise the
    // start-up's own aborts, as the exit codes of the desktop's program.
    const stopped = /Runtime error \d+/.test(this.output);
    let how = `The program stopped with run-time error ${code}.`;
    if (code === 0) how = 'The program has ended.';
    else if (code === 255) how = 'The program was ended by Ctrl+Break.';
    else if (code === 1 && !stopped) how = 'The program could not start.';
    else if (code === 2 && !stopped) how = 'The program did not start: its key script is wrong.';
    this.showEnd(how);
  },

  showEnd(how) {
    const lines = this.graphicsText.split(/\r?\n/).filter((line) => line.trim());
    $('end-text').textContent = how + ' Your files are kept.';
    $('end-messages').textContent = lines.concat(this.messages).join('\n');
    $('ended').hidden = false;
    $('restart').focus();
  },
};

// One run at a time on the folder: a second page of this site in the same browser waits
// for the first, which would otherwise store its own copy of the folder over the saves of
// the other. (Without a secure page the browser has no locks, and nothing waits.)
function LockFolder() {
  if (!navigator.locks) return;
  addRunDependency('folder lock');
  const granted = () => {
    $('waiting').hidden = true;
    removeRunDependency('folder lock');
    return new Promise(() => {}); // held as long as the page lives
  };
  navigator.locks.request('zylk3 folder', { ifAvailable: true }, (lock) => {
    if (lock) return granted();
    $('waiting').hidden = false;
    navigator.locks.request('zylk3 folder', granted);
  });
}

// The program's standard output is the text screen, its standard error the end's notes.
let errorLine = '';
var Module = {
  page,
  // The browser's storage is opened while the program is compiled (the folder's files
  // can be read in only once the program's memory is there).
  preInit: [() => {
    LockFolder();
    IDBFS.getDB(Folder, () => {});
  }],
  preRun: [() => {
    Object.assign(ENV, SettingsFromAddress(), { PATH: ProgramFolder, HOME: Folder });
    // The program's own folder, where the DOS view finds the program and its font.
    FS.mkdirTree(ProgramFolder);
    FS.writeFile(ProgramFolder + '/zylk3', '');
    FS.symlink(ProgramFolder + '/zylk3', '/proc/self/exe');
    FS.mkdir(Folder);
    FS.mount(IDBFS, {}, Folder);
    FS.chdir(Folder);
    addRunDependency('folder');
    FS.syncfs(true, (error) => {
      page.folderRead = true;
      if (error) $('file-note').hidden = false;
      page.refreshFiles();
      removeRunDependency('folder');
    });
    // No terminal on standard input: the page's keys come through the keyboard.
    FS.init(() => null, (byte) => {
      if (byte === null) return;
      page.console.write(byte);
      if (byte === 63 && !page.firstQuestionAt) page.firstQuestionAt = performance.now();
    }, (byte) => {
      if (byte === null) return;
      if (byte !== 10) errorLine += String.fromCharCode(byte);
      else {
        page.messages.push(errorLine);
        console.warn(errorLine);
        errorLine = '';
      }
    });
  }],
  onAbort: () => {
    page.running = false;
    page.showEnd('The program stopped with a fault of its own.');
  },
};
window.zylk = page;

document.addEventListener('keydown', (e) => page.onKey(e, false));
document.addEventListener('keyup', (e) => page.onKey(e, true));
window.addEventListener('resize', () => page.screenOpen && page.drawSoon(null));
document.addEventListener('fullscreenchange', () => {
  if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  page.drawSoon(null);
});
// Ctrl+W and closing the tab cannot be kept from the browser: it asks first instead.
window.addEventListener('beforeunload', (e) => {
  if (page.running && Module._PageDocumentHoldsText && Module._PageDocumentHoldsText()) {
    e.preventDefault();
    e.returnValue = '';
  }
});
// Keys are the screen's: a button clicked hands them back to it.
$('fullscreen').onclick = () => {
  $('monitor').focus();
  page.toggleFullscreen();
};
$('monitor').focus();
$('restart').onclick = () => location.reload();
$('print-all').onclick = () => window.print();
$('file-input').onchange = (e) => page.addFiles(Array.from(e.target.files)).then(() => { e.target.value = ''; });
document.addEventListener('dragover', (e) => {
  e.preventDefault();
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', (e) => {
  e.preventDefault();
  document.body.classList.remove('dropping');
  page.addFiles(Array.from(e.dataTransfer.files));
});
