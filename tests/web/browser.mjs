// The browser the page's tests run in, ZYLK3_BROWSER (chromium, firefox or webkit), each
// through its driver in drivers/ behind one small interface, and what the tests do
// with a page through it. ZYLK3_WEB_BUILD is build-web/, which a server of the tests'
// own hands out.
//
// A driver's Launch() gives the browser: its `name`, `cannot` (what it cannot do, by
// ability, with the reason), open(options) and close(). open() makes a page of its own
// storage; options: viewport, scale (device pixels to a CSS pixel), touch (a touch
// screen), phone (a phone's screen, touch and keyboard), language, clipboard (its permissions granted), initScript (run
// before the page's own), russian (the page takes the keys of a Russian layout). A page
// has goto(url), reload(), evaluate(fn, arg), waitFor(fn, arg, timeout), press(key),
// typeRussian(text) (the keys of a ЙЦУКЕН keyboard), typeText(text) (text that comes as input, no key), click(selector), clickAt(x, y),
// chooseFiles(button, input, paths), download(selector) ({ name, bytes }), pdf() (what
// the print dialog prints), another() (a page on the same storage), reopen() (the page
// closed and a new one on its storage), errors(), close(), and answer(type, message), its dialogs'
// answers (true accepts).
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before } from 'node:test';

import { Scratch } from './native.mjs';
import { StartPageServer } from './page_server.mjs';

export const WebBuild = process.env.ZYLK3_WEB_BUILD;
const Engine = process.env.ZYLK3_BROWSER || 'chromium';

let browser, server;
before(async () => {
  server = await StartPageServer(WebBuild);
  browser = await (await import(`./drivers/${Engine}.mjs`)).Launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

export const Browser = () => browser;
export const PageAddress = () => server.url;

// Whether the browser can do `ability`. When it cannot, the test says so: a test that
// is all about it is skipped with the reason, and one that checks `part` besides goes on
// without it, and notes what it left out.
export function Can(t, ability, part) {
  const reason = browser.cannot[ability];
  if (!reason) return true;
  if (part) t.diagnostic(`${browser.name}: ${part} left out: ${reason}`);
  else t.skip(`${browser.name}: ${reason}`);
  return false;
}

// Each page of test `t` is closed when the test ends, and no page raised an error on
// the test's way.
function Kept(t, page) {
  t.after(async () => {
    await page.close();
    const errors = await page.errors();
    assert.deepEqual(errors, [], `no page error: ${errors.join(' | ')}`);
  });
  return page;
}

// A page of its own (its own storage) for test `t`.
export async function NewPage(t, options = {}) {
  const page = Kept(t, await browser.open(options));
  // The user says yes to the keys and the printer of an address, and to leaving.
  page.answer = (type, message) => type === 'beforeunload' || message.startsWith('This address');
  return page;
}

// Another page on the storage of `page`.
export async function AnotherPage(t, page) {
  return Kept(t, await page.another());
}

// `page` closed, and a new page on its storage, as a user closes a tab and opens the
// page again.
export async function Reopened(t, page) {
  return Kept(t, await page.reopen());
}

// A page opened at the address's `settings`, ready when the program waits for a key
// that nobody has typed yet.
export async function OpenPage(t, settings = {}, options = {}) {
  const page = await NewPage(t, options);
  await page.goto(server.url + '?' + new URLSearchParams(settings));
  await Idle(page);
  return page;
}

// Waiting for a key with the keys given so far all read, or ended.
export function Idle(page) {
  return page.waitFor(() => window.zylk && (zylk.idle() || !document.getElementById('ended').hidden), null, 10000);
}

export async function Press(page, ...keys) {
  for (const key of keys) await page.press(key);
  await Idle(page);
}

export const Focused = (page) => page.evaluate(() => document.activeElement.id);

export const TextOf = (page, selector) => page.evaluate((s) => document.querySelector(s).textContent, selector);
export const Shown = (page, selector) => page.evaluate((s) => {
  const element = document.querySelector(s);
  return Boolean(element) && !element.closest('[hidden]') && element.getClientRects().length > 0;
}, selector);
export const Count = (page, selector) => page.evaluate((s) => document.querySelectorAll(s).length, selector);
export const FileNames = (page) => page.evaluate(() => Array.from(document.querySelectorAll('#file-list .name'), (e) => e.textContent));

// The DOS text screen as it reads, the cursor a blank, each row's trailing blanks gone.
export function ConsoleText(page) {
  return page.evaluate(() => {
    const copy = document.getElementById('console').cloneNode(true);
    for (const cursor of copy.querySelectorAll('.cursor')) cursor.textContent = ' ';
    return copy.textContent.split('\n').map((row) => row.trimEnd()).join('\n').trimEnd();
  });
}

// The screen canvas against a PNG: how many pixels differ (-1 for another size).
export function PixelsDiffering(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const screen = document.getElementById('screen');
    if (picture.width !== screen.width || picture.height !== screen.height) return -1;
    const c = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    c.drawImage(picture, 0, 0);
    const want = c.getImageData(0, 0, picture.width, picture.height).data;
    const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    let differing = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) differing++;
    }
    return differing;
  }, png.toString('base64'));
}

// Files (`{ name, bytes }`) dropped together on the page's panel: done once the panel
// has said what it made of them (if nothing, it says nothing).
export async function Drop(page, files) {
  await page.evaluate((list) => {
    const data = new DataTransfer();
    for (const [n, b] of list) data.items.add(new File([new Uint8Array(b)], n));
    document.getElementById('file-message').textContent = '\u2026';
    document.getElementById('side').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
  }, files.map(({ name, bytes }) => [name, Array.from(bytes)]));
  await page.waitFor(() => document.getElementById('file-message').textContent !== '\u2026', null, 10000);
}

// The panel's button of a file of the folder, by its name: what it does.
export const FileButton = (what, name) => `#file-list button[aria-label="${what} ${name}"]`;

// A file of the folder, as the panel's button downloads it.
export async function FolderFile(page, name) {
  return (await page.download(FileButton('Download', name))).bytes;
}

// A panel button pressed: done once the keys are back on the screen's input.
async function PressPanelButton(page, selector, press) {
  await page.evaluate((s) => document.querySelector(s).focus(), selector);
  await press();
  await page.waitFor(() => document.activeElement.id === 'typing', null, 10000);
}

// Files (`{ name, bytes }`) chosen with "Add files".
export async function AddFiles(page, files) {
  const dir = await Scratch('zylk3-chosen-');
  const paths = [];
  for (const { name, bytes } of files) {
    paths.push(join(dir, name));
    await writeFile(paths.at(-1), bytes);
  }
  await PressPanelButton(page, '#add-files', () => page.chooseFiles('#add-files', '#file-input', paths));
}

export function DeleteFile(page, name) {
  const button = FileButton('Delete', name);
  return PressPanelButton(page, button, () => page.click(button));
}
