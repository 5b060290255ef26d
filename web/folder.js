// The program's current directory: a folder kept in the browser's storage (IndexedDB),
// and the panel that lists it, takes files added or dropped, downloads and deletes them.
// FS, IDBFS and the run dependencies are the program's runtime (zylk3.js).
import { Download } from './download.js';
import { KeysToScreen } from './typing.js';

const $ = (id) => document.getElementById(id);

// The program's own reading and writing of documents as text (web/page_text.cpp, the
// code of zylk3tool to-text and from-text): `call` with the bytes and the file's name.
function AskProgram(call, bytes, name) {
  const input = _malloc(bytes.length + 1), nameSize = lengthBytesUTF8(name) + 1, named = _malloc(nameSize);
  HEAPU8.set(bytes, input);
  stringToUTF8(name, named, nameSize);
  const ok = call(input, bytes.length, named) === 1;
  _free(input);
  _free(named);
  const answer = HEAPU8.slice(_PageTextAnswer(), _PageTextAnswer() + _PageTextAnswerSize());
  return { ok, answer, note: UTF8ToString(_PageTextNote()) };
}

// A button named for what it does, for a screen reader and as its tip: its label is a
// sign.
function Name(button, what) {
  button.setAttribute('aria-label', what);
  button.title = what;
}

// The name with its extension changed, as zylk3tool names its outputs.
const Renamed = (name, extension) => name.replace(/(\.[^.]*)?$/, extension);
// A name as the program compares names: A to Z are a to z, nothing else.
const Folded = (name) => name.replace(/[A-Z]/g, (c) => c.toLowerCase());

export class Folder {
  read = false; // the folder is read in from the browser's storage
  stale = false; // the program has stored a file since the panel was last written

  constructor(path) {
    this.path = path;
    $('add-files').onclick = () => $('file-input').click();
    $('file-input').onchange = (e) => this.addFiles(Array.from(e.target.files)).then(() => { e.target.value = ''; });
    document.addEventListener('dragover', (e) => {
      e.preventDefault();
      document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      document.body.classList.remove('dropping');
      this.addFiles(Array.from(e.dataTransfer.files));
    });
  }

  // One run at a time on the folder: a second page of this site in the same browser
  // waits for the first, which would otherwise store its own copy of the folder over the
  // saves of the other. (Without a secure page the browser has no locks, and nothing waits.)
  // The browser's storage is opened once the folder is this page's, while the program
  // is compiled: a waiting page holds no connection that a deletion of the folder would
  // have to close.
  lock() {
    if (!navigator.locks) return this.open();
    addRunDependency('folder lock');
    const granted = () => {
      $('waiting').hidden = true;
      this.open();
      removeRunDependency('folder lock');
      return new Promise(() => {}); // held as long as the page lives
    };
    navigator.locks.request('zylk3 folder', { ifAvailable: true }, (lock) => {
      if (lock) return granted();
      $('waiting').hidden = false;
      navigator.locks.request('zylk3 folder', granted);
    });
  }

  open() {
    IDBFS.getDB(this.path, () => {});
  }

  // Another page of the site deleted the folder from the browser's storage: nothing is
  // stored from now on, and what the panel lists lasts only as long as this page.
  removed() {
    this.gone = true;
    $('file-note').hidden = true;
    $('folder-gone').hidden = false;
  }

  // Once the program's memory is there: the folder, read in before the program starts.
  mount() {
    FS.mkdir(this.path);
    FS.mount(IDBFS, {}, this.path);
    FS.chdir(this.path);
    addRunDependency('folder');
    FS.syncfs(true, async (error) => {
      this.read = true;
      if (error) $('file-note').hidden = false;
      else await this.dropUnfinishedSaves();
      this.refreshFiles();
      removeRunDependency('folder');
    });
  }

  // A save cut short (the page closed or reloaded while it was made) leaves its new file
  // behind, under a hidden name of the program's own making: such files go at the next
  // start, once the folder is this page's, and nothing else with them.
  async dropUnfinishedSaves() {
    const left = FS.readdir(this.path).filter((name) => /^\.zylk3-[A-Za-z0-9]{6}$/.test(name)
      && FS.isFile(FS.stat(this.path + '/' + name).mode));
    if (!left.length) return;
    for (const name of left) FS.unlink(this.path + '/' + name);
    await this.storeFolder();
  }

  // The folder's files by name, each looked at once: no folders, no hidden files.
  files() {
    return FS.readdir(this.path).filter((name) => !name.startsWith('.')).sort()
      .map((name) => ({ name, stat: FS.stat(this.path + '/' + name) }))
      .filter(({ stat }) => FS.isFile(stat.mode));
  }

  // At each wait for a key the panel catches up with the folder without walking it: it
  // is looked at again only once the program has stored a file there (every save and
  // print ends so: `stale`), or a file was made, renamed or deleted in it (the folder's
  // time), so that a key costs the same in a folder of any size.
  followFolder() {
    if (this.stale || FS.lookupPath(this.path).node.timestamp !== this.shownTime) this.refreshFiles();
  }

  refreshFiles() {
    this.stale = false;
    this.shownTime = FS.lookupPath(this.path).node.timestamp;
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
      Name(get, 'Download ' + name);
      get.onclick = () => this.download(name);
      const drop = document.createElement('button');
      drop.type = 'button';
      drop.textContent = '\u00d7';
      Name(drop, 'Delete ' + name);
      drop.onclick = () => this.deleteFile(name);
      item.append(label, bytes, get, drop);
      if (this.startsAsDocument(name)) item.insertBefore(this.textButton(name), drop);
      return item;
    });
    $('file-list').replaceChildren(...items);
  }

  // A document (its first line the program's mark) downloads as text too.
  startsAsDocument(name) {
    const stream = FS.open(this.path + '/' + name, 'r');
    const head = new Uint8Array(5);
    const read = FS.read(stream, head, 0, head.length, 0);
    FS.close(stream);
    return read === 5 && String.fromCharCode(...head) === 'ZYLK3';
  }

  textButton(name) {
    const text = document.createElement('button');
    text.type = 'button';
    text.textContent = 'txt';
    Name(text, `Download ${name} as text`);
    text.onclick = () => this.downloadText(name);
    return text;
  }

  // What the panel has to say about the files added or downloaded.
  say(lines, refused) {
    $('file-message').textContent = lines.filter((line) => line).join('\n');
    $('file-message').className = refused ? 'note' : 'hint';
  }

  downloadText(name) {
    const { ok, answer } = AskProgram(_PageTextOfDocument, FS.readFile(this.path + '/' + name), name);
    if (ok) Download(new Blob([answer], { type: 'text/plain;charset=utf-8' }), Renamed(name, '.txt'));
    this.say([ok ? '' : new TextDecoder().decode(answer)], !ok);
    KeysToScreen();
  }

  // The panel says so when the browser's storage refuses the folder: what it shows
  // then lasts only until the page is left.
  async storeFolder() {
    const stored = await new Promise((resolve) => FS.syncfs(false, (error) => resolve(!error)));
    $('file-note').hidden = stored || this.gone;
    return stored;
  }

  // A file of the folder is replaced, or deleted, only when the user says so; files
  // added together are added one after the other, so that a name that an earlier one
  // took is asked about too. Names that differ only in letter case are one name, as the
  // program takes them (F8 of either opens the file there): the file goes in under the
  // name the folder has for it, as F7 saves it, and the message says so.
  async addFiles(files) {
    if (!this.read || this.gone) {
      this.say([this.gone ? 'Not added: the folder was removed from this browser\'s storage.'
        : $('waiting').hidden ? 'Not added: the folder is still being read from the browser\'s storage.'
          : 'Not added: the folder is in use by the program in another tab or window of this browser.'], true);
      return KeysToScreen();
    }
    const names = this.files().map((file) => file.name);
    const before = new Map(); // each file written: what the folder held under its name
    const added = new Map(); // by the name in small letters: what this addition put there
    const told = []; // what is said of each file, in turn
    const unnamed = [], unread = [];
    let refused = false;
    for (const file of files) {
      // A name of this folder: no folders, no hidden files (the program's unfinished
      // saves are among them).
      let name = file.name.replace(/^.*[\\/]/, '');
      if (!name || name.startsWith('.')) {
        unnamed.push(`"${file.name}"`);
        continue;
      }
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch {
        unread.push(file.name); // a folder dropped, a file gone meanwhile
        continue;
      }
      let made = null;
      // A text becomes the document that from-text makes of it, or is refused.
      if (/\.txt$/i.test(name)) {
        const { ok, answer, note } = AskProgram(_PageDocumentOfText, bytes, name);
        if (!ok) {
          told.push({ lines: [new TextDecoder().decode(answer)] });
          refused = true;
          continue;
        }
        name = Renamed(name, '.zy');
        bytes = answer;
        made = note;
      }
      const key = Folded(name), earlier = added.get(key);
      const held = names.includes(name) ? name : names.find((other) => Folded(other) === key);
      const stored = earlier ? earlier.name : held || name;
      if (earlier ? !confirm(`Replace ${stored}, just added from ${earlier.from}, with the file ${file.name}?`)
        : held && !confirm(`Replace ${held} in the folder with the file ${file.name}?`)) continue;
      const path = this.path + '/' + stored;
      if (!before.has(path)) before.set(path, held ? FS.readFile(path) : null);
      FS.writeFile(path, bytes);
      if (earlier) {
        earlier.lines = [`${earlier.from} is replaced by ${earlier.from === file.name ? 'the other file of that name' : file.name}.`];
      }
      const lines = made !== null ? [`${file.name} is added as the document ${stored}.`, made]
        : stored !== file.name ? [`${file.name} is added as ${stored}.`] : [];
      added.set(key, { name: stored, from: file.name, lines });
      told.push(added.get(key));
    }
    // Files the storage did not take are not kept: the folder is again as it is stored.
    if (!(await this.storeFolder())) {
      for (const [path, old] of before) old ? FS.writeFile(path, old) : FS.unlink(path);
    }
    this.refreshFiles();
    const lines = told.flatMap((entry) => entry.lines);
    if (unnamed.length) lines.push(`Not added (the folder takes no hidden file, and none without a name): ${unnamed.join(', ')}.`);
    if (unread.length) lines.push(`Not added, as it could not be read: ${unread.join(', ')}.`);
    this.say(lines, refused || unnamed.length > 0 || unread.length > 0);
    KeysToScreen();
  }

  download(name) {
    Download(new Blob([FS.readFile(this.path + '/' + name)], { type: 'application/octet-stream' }), name);
    KeysToScreen();
  }

  async deleteFile(name) {
    if (!confirm(`Delete ${name} from the folder?`)) return KeysToScreen();
    FS.unlink(this.path + '/' + name);
    await this.storeFolder();
    this.refreshFiles();
    KeysToScreen();
  }
}
