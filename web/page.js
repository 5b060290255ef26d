// The page around the program: it puts the parts together (the monitor, the keys, the
// desktop's bell and clipboard, the folder, the print view, the end, the screen reader's
// mirror, the touch key bar) and hands them to the program, zylk3.js, which calls in through Module.page
// (page_library.js).
import { Desktop } from './desktop.js';
import { ShowEnd } from './end.js';
import { Folder } from './folder.js';
import { Keys } from './keys.js';
import { Monitor } from './monitor.js';
import { KeepForOffline } from './offline.js';
import { PrintView } from './prints.js';
import { Reader } from './reader.js';
import { SettingsFromAddress } from './settings.js';
import { Typing } from './typing.js';
import { TouchKeys } from './touch_keys.js';

const ProgramFolder = '/zylk3';

const desktop = new Desktop();
const monitor = new Monitor(() => desktop.beep());
const folder = new Folder('/files');
const prints = new PrintView();
const reader = new Reader();
// Each wait for a key follows the screen's update: the panel and the mirror catch up.
const keys = new Keys({
  toggleFullscreen: () => monitor.toggleFullscreen(),
  startAudio: () => desktop.startAudio(),
  onWait: () => {
    folder.followFolder();
    reader.update(Module, monitor.screenOpen);
  },
});
new Typing(keys);
new TouchKeys(keys, (x, y) => Module._PageChartKeyAt(x, y));
const messages = []; // the program's lines on standard error
let firstQuestionAt = 0; // when the first question showed, in ms after the page was asked for

function RunEnded(code) {
  keys.running = false;
  folder.refreshFiles();
  if (code === 0 && !monitor.screenOpen) monitor.showTextScreen();
  ShowEnd(code, monitor, messages);
}

const page = {
  openScreen: (width, height) => monitor.open(width, height),
  putPixels: (words, from, x, y, w, h) => monitor.putPixels(words, from, x, y, w, h),
  closeScreen: () => monitor.close(),
  screenPicture: () => monitor.screenPicture(),
  waitForKeys: (timeoutMs, wake) => keys.waitForKeys(timeoutMs, wake),
  takeKey: () => keys.takeKey(),
  takeText: () => keys.takeText(),
  beep: () => desktop.beep(),
  putClipboard: (text) => desktop.putClipboard(text),
  clipboardText: () => desktop.clipboardText(),
  showPrint: (...print) => prints.show(...print),
  folderRemoved: () => folder.removed(),
  fileStored: () => { folder.stale = true; },
  runEnded: RunEnded,
};

// The program's standard output is the text screen, its standard error the end's notes.
let errorLine = '';
window.Module = {
  page,
  // The browser's storage is opened while the program is compiled (the folder's files
  // can be read in only once the program's memory is there), once the folder is this
  // page's.
  preInit: [() => folder.lock()],
  preRun: [() => {
    Object.assign(ENV, SettingsFromAddress(), { PATH: ProgramFolder, HOME: folder.path });
    // The program's own folder, where the DOS view finds the program and its font.
    FS.mkdirTree(ProgramFolder);
    FS.writeFile(ProgramFolder + '/zylk3', '');
    FS.symlink(ProgramFolder + '/zylk3', '/proc/self/exe');
    folder.mount();
    // No terminal on standard input: the page's keys come through the keyboard.
    FS.init(() => null, (byte) => {
      if (byte === null) return;
      monitor.write(byte);
      if (byte === 63 && !firstQuestionAt) firstQuestionAt = performance.now();
    }, (byte) => {
      if (byte === null) return;
      if (byte !== 10) errorLine += String.fromCharCode(byte);
      else {
        messages.push(errorLine);
        console.warn(errorLine);
        errorLine = '';
      }
    });
  }],
  onAbort: () => {
    keys.running = false;
    ShowEnd(null, monitor, messages);
  },
};

// Ctrl+W and closing the tab cannot be kept from the browser: it asks first instead.
window.addEventListener('beforeunload', (e) => {
  if (keys.running && Module._PageDocumentHoldsText && Module._PageDocumentHoldsText()) {
    e.preventDefault();
    e.returnValue = '';
  }
});

window.addEventListener('load', KeepForOffline);

// The one hook of the page's tests and figures, for what a user cannot see: whether the
// program waits for a key with every key so far read, how much of the screen it has
// sent, how often the bell rang, when the first question showed.
window.zylk = Object.freeze({
  idle: () => keys.idle(),
  get pixelsPut() { return monitor.pixelsPut; },
  get beeps() { return desktop.beeps; },
  get firstQuestionAt() { return firstQuestionAt; },
});
