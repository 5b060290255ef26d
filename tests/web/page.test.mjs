// The browser edition in headless Chromium, against the native program run headless
// with the same keys: the same pixels, the same saved bytes, the same printer bytes.
// ZYLK3_WEB_BUILD is build-web/, ZYLK3_NATIVE the native zylk3 (its font beside it).
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { appendFile, cp, mkdtemp, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromium, devices as Devices } from 'playwright-core';

import { StartPageServer } from './page_server.mjs';

const WebBuild = process.env.ZYLK3_WEB_BUILD;
const Native = process.env.ZYLK3_NATIVE;
const Chromium = process.env.ZYLK3_CHROMIUM || '/usr/bin/chromium';

let server, browser;
const scratch = [];

before(async () => {
  server = await StartPageServer(WebBuild);
  const asRoot = process.getuid && process.getuid() === 0;
  browser = await chromium.launch({ executablePath: Chromium, args: asRoot ? ['--no-sandbox'] : [] });
});

after(async () => {
  await browser?.close();
  await server?.close();
  await Promise.all(scratch.map((dir) => rm(dir, { recursive: true, force: true })));
});

// The native program, headless, in a folder of its own holding `files`: what it left
// there, and its screen when the script ran out.
// `links` are names that lead elsewhere.
async function RunNative(keys, { adapter = 'vga', files = {}, links = {}, ends = 124 } = {}) {
  const dir = await mkdtemp(join(tmpdir(), 'zylk3-web-'));
  scratch.push(dir);
  for (const [name, bytes] of Object.entries(files)) await writeFile(join(dir, name), bytes);
  for (const [name, target] of Object.entries(links)) await symlink(target, join(dir, name));
  const env = { PATH: dirname(Native), HOME: dir, ZYLK3_VIDEO: 'headless', ZYLK3_ADAPTER: adapter,
    ZYLK3_KEYS: keys, ZYLK3_SNAPSHOT: join(dir, 'screen.png') };
  const [code, stdout] = await new Promise((resolve) => {
    execFile(Native, [], { cwd: dir, env, encoding: 'latin1' }, (error, out) => resolve([error ? error.code : 0, out]));
  });
  assert.equal(code, ends, `the native run of ${keys} ends with ${ends}`);
  return { path: (name) => join(dir, name), read: (name) => readFile(join(dir, name)),
    screen: await readFile(join(dir, 'screen.png')), bells: stdout.split('\x07').length - 1 };
}

// A document as the Unicode text that the native zylk3tool to-text writes.
function ToText(path) {
  return new Promise((resolve, reject) => execFile(join(dirname(Native), 'zylk3tool'),
    ['to-text', path, '-o', '-'], (error, stdout) => (error ? reject(error) : resolve(stdout))));
}

// A page of its own (its own storage), with the address's settings; ready when the
// program waits for a key that nobody has typed yet.
async function OpenPage(settings = {}, context) {
  context = context || (await browser.newContext({ viewport: { width: 1000, height: 700 }, acceptDownloads: true }));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  // The user says yes to the keys and the printer of the address, and to leaving.
  page.on('dialog', (dialog) => {
    if (dialog.type() === 'beforeunload' || dialog.message().startsWith('This address')) dialog.accept();
  });
  await page.goto(server.url + '?' + new URLSearchParams(settings));
  await Idle(page);
  return page;
}

// Waiting for a key with the keys given so far all read, or ended.
function Idle(page) {
  return page.waitForFunction(() => window.zylk && (zylk.idle() || !document.getElementById('ended').hidden),
    null, { timeout: 10000 });
}

// The DOS text screen as it reads, the cursor a blank, each row's trailing blanks gone.
function ConsoleText(page) {
  return page.locator('#console').evaluate((element) => {
    const copy = element.cloneNode(true);
    for (const cursor of copy.querySelectorAll('.cursor')) cursor.textContent = ' ';
    return copy.textContent.split('\n').map((row) => row.trimEnd()).join('\n').trimEnd();
  });
}

async function Press(page, ...keys) {
  for (const key of keys) {
    if (key.length === 1) await page.keyboard.type(key);
    else await page.keyboard.press(key);
  }
  await Idle(page);
}

// The screen canvas against a PNG: how many pixels differ (-1 for another size).
function PixelsDiffering(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const screen = document.getElementById('screen');
    if (picture.width !== screen.width || picture.height !== screen.height) return -1;
    const canvas = new OffscreenCanvas(picture.width, picture.height);
    const c = canvas.getContext('2d');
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

// A file dropped on the page's panel.
function Drop(page, name, bytes) {
  return page.evaluate(([n, b]) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(b)], n));
    document.getElementById('side').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
  }, [name, Array.from(bytes)]);
}

// A file of the folder, as the panel's button downloads it.
async function FolderFile(page, name) {
  const download = page.waitForEvent('download');
  await page.click(`#file-list li:has(.name:text-is("${name}")) button[title^="Download"]`);
  return readFile(await (await download).path());
}

// Files chosen with "Add files", and a file deleted with its button: each done once the
// keys are handed back to the screen.
async function AddFiles(page, files) {
  const chooser = page.waitForEvent('filechooser');
  await page.getByText('Add files').click();
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'typing');
  await (await chooser).setFiles(files);
  await page.waitForFunction(() => document.activeElement.id === 'typing');
}

async function DeleteFile(page, name) {
  await page.click(`#file-list li:has(.name:text-is("${name}")) button[title^="Delete"]`);
  await page.waitForFunction(() => document.activeElement.id === 'typing');
}

// A typed line: the page's real keys, against the native script's named keys.
const Typed = { keys: ['H', 'e', 'l', 'l', 'o', ',', ' ', 'S', 'h', 'i', 'f', 't', '!'], script: 'Hello, Shift!' };

describe('the page', { concurrency: 4 }, () => {
  const screens = [
    { name: 'the title screen', keys: 'n' },
    { name: 'the main screen', keys: 'n{Enter}' },
    { name: 'a typed line', keys: 'n{Enter}', typed: Typed },
    { name: 'a line typed in insert mode', keys: 'n{Enter}abc{Home}{Ins}', typed: Typed },
    { name: 'the quit question', keys: 'n{Enter}q{Esc}' },
    { name: '32 lines', keys: 'y{Enter}{PgDn}long page' },
    { name: 'EGA', adapter: 'ega', keys: 'n{Enter}ega {F3}up' },
    { name: 'CGA', adapter: 'cga', keys: '{Enter}cga{Ins}{Left}{Left}x' },
    { name: 'Hercules, in two colours', adapter: 'herc', keys: '{Enter}herc{F3}mono' },
  ];
  for (const { name, keys, adapter = 'vga', typed } of screens) {
    test(`${name} shows the native pixels`, async () => {
      const native = await RunNative(keys + (typed ? typed.script : ''), { adapter });
      const page = await OpenPage({ adapter, keys });
      if (typed) await Press(page, ...typed.keys);
      assert.equal(await PixelsDiffering(page, native.screen), 0);
      assert.deepEqual(page.errors, []);
    });
  }

  test('a typed key sends the canvas only what it changed', async () => {
    const page = await OpenPage({ keys: 'n{Enter}' });
    const before = await page.evaluate(() => zylk.pixelsPut);
    await Press(page, 'a', 'End');
    const sent = (await page.evaluate(() => zylk.pixelsPut)) - before;
    // The glyph and the cursor's two cells, the cursor gone from one, the column count.
    assert.ok(sent > 0 && sent < 640 * 480 / 20, `${sent} pixels sent`);
    // The display, drawn again where the keys changed it, is the display drawn whole.
    await Press(page, ...'Privet', 'Enter', 'Home', 'Insert', 'x', 'ArrowUp');
    const differing = await page.evaluate(async () => {
      const frame = () => new Promise(requestAnimationFrame);
      await frame();
      const display = document.getElementById('display');
      const c = display.getContext('2d');
      const drawn = c.getImageData(0, 0, display.width, display.height).data;
      // A resize draws the whole display again.
      window.dispatchEvent(new Event('resize'));
      await frame();
      const whole = c.getImageData(0, 0, display.width, display.height).data;
      let n = 0;
      for (let i = 0; i < whole.length; i++) if (Math.abs(whole[i] - drawn[i]) > 1) n++;
      return n;
    });
    assert.equal(differing, 0);
  });

  test('F12 and Shift+F12 go through the browser\'s clipboard, as the text of to-text', async () => {
    const made = await RunNative('n{Enter}Da{F7}nda.zy{Enter} ');
    const text = await ToText(made.path('da.zy'));
    const typed = await RunNative('n{Enter}Da');
    const context = await browser.newContext();
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    const copying = await OpenPage({ keys: 'n{Enter}Da{F12}' }, context);
    assert.equal(await copying.evaluate(() => navigator.clipboard.readText()), text);
    await copying.close();
    // A page that never typed the line pastes it from the browser's clipboard.
    const pasting = await OpenPage({ keys: 'n{Enter}' }, context);
    await pasting.evaluate((t) => navigator.clipboard.writeText(t), text);
    await Press(pasting, 'Shift+F12');
    assert.equal(await PixelsDiffering(pasting, typed.screen), 0);
  });

  // A Russian ЙЦУКЕН layout, as the browser reports it: each key's US position and the
  // layout's character (DevTools' Input.dispatchKeyEvent, as a real keyboard sends them).
  const Russian = {
    П: ['KeyG', true], п: ['KeyG'], р: ['KeyH'], и: ['KeyB'], в: ['KeyD'], е: ['KeyT'], т: ['KeyN'],
    м: ['KeyV'], у: ['KeyE'], ' ': ['Space'], '.': ['Slash'], ',': ['Slash', true], ';': ['Digit4', true],
    '"': ['Digit2', true], ä: ['KeyQ'],
  };
  async function TypeRussian(page, text) {
    const cdp = await page.context().newCDPSession(page);
    for (const c of text) {
      const [code, shift] = Russian[c];
      const key = { code, key: c, modifiers: shift ? 8 : 0 };
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: c, ...key });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
    }
    await Idle(page);
  }

  test('a Russian layout types the glyphs its keys show, and its punctuation its own', async () => {
    // The keys whose glyphs show П р и в е т м and the punctuation, as the native script
    // types them.
    const native = await RunNative('n{Enter}{{pnvet, mnp; "t".{F7}npy.zy{Enter} ');
    const page = await OpenPage({ keys: 'n{Enter}' });
    await TypeRussian(page, 'Привет, мир; "т".');
    // At the name prompt the same keys arrive: р and у name the file py.
    await Press(page, 'F7', 'n');
    await TypeRussian(page, 'ру');
    await Press(page, ...'.zy', 'Enter', ' ');
    assert.deepEqual(await FolderFile(page, 'py.zy'), await native.read('py.zy'));
    assert.equal(await PixelsDiffering(page, native.screen), 0);
    // A letter that no glyph shows types nothing and rings the bell once.
    await TypeRussian(page, 'ä');
    assert.equal(await page.evaluate(() => zylk.beeps), 1);
    assert.equal(await PixelsDiffering(page, native.screen), 0);
    assert.deepEqual(page.errors, []);
  });

  test('text that comes with no key is typed as the paste types it', async () => {
    // Ё as Е, ж by j, ASCII by its own key, a line end as Enter.
    const native = await RunNative('n{Enter}Ej, n!{Enter}{{pnvet{F7}nnokey.zy{Enter} ');
    const page = await OpenPage({ keys: 'n{Enter}' });
    // As an input method or dictation sends it to the focused screen.
    await page.keyboard.insertText('Ёж, n!\nПривет');
    await Idle(page);
    assert.equal(await page.evaluate(() => zylk.beeps), 0);
    await page.keyboard.insertText('ß');
    await Idle(page);
    assert.equal(await page.evaluate(() => zylk.beeps), 1);
    await Press(page, 'F7', 'n', ...'nokey.zy', 'Enter', ' ');
    assert.deepEqual(await FolderFile(page, 'nokey.zy'), await native.read('nokey.zy'));
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });

  test('a phone\'s keyboard types, composes, deletes and saves through the screen\'s input', async () => {
    // The Latin keys whose glyphs show the Russian line; "xy" composed, one y deleted.
    const native = await RunNative('n{Enter}{{pnvet, mnp xy{Backspace}{F7}nphone.zy{Enter} ');
    const context = await browser.newContext({ ...Devices['Pixel 7'], acceptDownloads: true });
    const page = await OpenPage({}, context);
    await page.tap('#monitor');
    const input = await page.evaluate(() => {
      const e = document.activeElement;
      return { id: e.id, editable: e.matches('input:not([readonly]):not([disabled])'),
        off: ['autocapitalize', 'autocomplete', 'autocorrect'].map((a) => e.getAttribute(a)), spellcheck: e.spellcheck };
    });
    assert.deepEqual(input, { id: 'typing', editable: true, off: ['off', 'off', 'off'], spellcheck: false });
    const cdp = await context.newCDPSession(page);
    // A phone keyboard sends text, Enter and Backspace as input, not as keys.
    const insert = async (text) => {
      await cdp.send('Input.insertText', { text });
      await Idle(page);
    };
    const asInput = async (inputType) => {
      await page.evaluate((type) => {
        const input = document.getElementById('typing');
        if (input.dispatchEvent(new InputEvent('beforeinput', { inputType: type, bubbles: true, cancelable: true }))) {
          throw new Error(`${type} was left to the input`);
        }
      }, inputType);
      await Idle(page);
    };
    await insert('n');
    await asInput('insertLineBreak');
    await insert('Привет, мир ');
    // A composition typed once, when it is committed.
    await cdp.send('Input.imeSetComposition', { text: 'x', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: 'xy', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.insertText', { text: 'xy' });
    await Idle(page);
    await asInput('deleteContentBackward');
    // The field keeps its one character, so that the next Backspace still arrives.
    assert.equal(await page.evaluate(() => document.getElementById('typing').value), ' ');
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'F7', code: 'F7', windowsVirtualKeyCode: 118 });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'F7', code: 'F7', windowsVirtualKeyCode: 118 });
    await insert('n');
    await insert('phone.zy');
    await asInput('insertParagraph');
    await insert(' ');
    assert.deepEqual(await FolderFile(page, 'phone.zy'), await native.read('phone.zy'));
    assert.equal(await PixelsDiffering(page, native.screen), 0);
    assert.deepEqual(page.errors, []);
  });

  test('outside full screen Tab goes through the page\'s controls and the browser keeps its Ctrl keys', async () => {
    const native = await RunNative('n{Enter}x{F5}{F10}{F7}ntab.zy{Enter} ');
    const page = await OpenPage({ keys: 'n{Enter}{F7}nkept.zy{Enter} ' });
    // What the keys reach, one Tab after another from the screen, and back with Shift+Tab.
    const focused = () => page.evaluate(() => {
      const e = document.activeElement;
      return e.id || e.title || e.textContent;
    });
    const path = [];
    const order = ['fullscreen', 'show-touch-keys', 'guide', 'Download kept.zy', 'Download kept.zy as text',
      'Delete kept.zy', 'add-files'];
    for (let n = 0; n < order.length; n++) {
      await page.keyboard.press('Tab');
      path.push(await focused());
    }
    assert.deepEqual(path, order);
    for (let n = 0; n < order.length; n++) await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'typing');
    // Which keydowns the page keeps from the browser.
    // The listener is in place before the key is pressed.
    const kept = async (key) => {
      await page.evaluate(() => {
        window.keptKey = null;
        const seen = (e) => {
          if (e.key === 'Control') return;
          document.removeEventListener('keydown', seen);
          setTimeout(() => { window.keptKey = { prevented: e.defaultPrevented }; });
        };
        document.addEventListener('keydown', seen);
      });
      await page.keyboard.press(key);
      return (await (await page.waitForFunction(() => window.keptKey)).jsonValue()).prevented;
    };
    for (const [key, keeps] of [['Control+f', false], ['Control+Equal', false], ['Control+0', false],
      ['F5', true], ['F10', true], ['Control+h', true], ['Tab', false]]) {
      assert.equal(await kept(key), keeps, `${key} is ${keeps ? '' : 'not '}kept from the browser`);
    }
    await page.keyboard.press('Shift+Tab');
    await Idle(page);
    // None of the browser's keys reached the program; F5 and F10 did, as the native run
    // reads them.
    await Press(page, 'Backspace', 'x', 'F5', 'F10', 'F7', 'n', ...'tab.zy', 'Enter', ' ');
    assert.deepEqual(await FolderFile(page, 'tab.zy'), await native.read('tab.zy'));
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });

  test('a screen reader reads the cursor\'s line, its place, the whole document and every prompt', async () => {
    const made = await RunNative('n{Enter}Privet, mir{Enter}abc{F7}nmade.zy{Enter} ');
    const text = await ToText(made.path('made.zy'));
    const [first, second] = text.split('\n');
    const page = await OpenPage({ keys: 'n{Enter}' });
    const tree = () => page.locator('body').ariaSnapshot();
    const prompt = () => page.getByRole('status', { name: 'The prompt row' }).textContent();
    await Press(page, ...'Privet, mir', 'Enter', ...'abc');
    assert.ok((await tree()).includes(`Line 2, column 4: ${second}`), await tree());
    // The whole document follows once the browser is idle.
    await page.waitForFunction((t) => document.getElementById('reader-document').textContent === t, text);
    assert.equal(await page.getByRole('region', { name: 'The document as text' }).textContent(), text);
    await Press(page, 'ArrowUp');
    assert.ok((await tree()).includes(`Line 1, column 1: ${first}`), await tree());
    assert.equal(await prompt(), '');

    // Each prompt as the prompt row shows it, the name as it is typed; gone once closed.
    await Press(page, 'F7');
    assert.equal(await prompt(), 'Save as printer code (Y/N) ? _');
    await Press(page, 'n', ...'a11y.zx', 'Backspace', 'y');
    assert.equal(await prompt(), 'Enter path & file name: a11y.zy');
    await Press(page, 'Enter');
    assert.match(await tree(), /status "The prompt row": Saved a11y\.zy \.\. Press any key/);
    await Press(page, ' ', 'F8', ...'gone.zy', 'Enter');
    assert.match(await prompt(), /^Cannot find gone\.zy \.\.\. Press any key$/);
    await Press(page, ' ');
    assert.equal(await prompt(), '');
    // The line and its place under the prompts stayed the cursor's.
    assert.ok((await tree()).includes(`Line 1, column 1: ${first}`), await tree());
  });

  test('leaving the page asks first only while the document holds text', async () => {
    const page = await OpenPage({ keys: 'n{Enter}' });
    // The browser's own question comes when the event is cancelled.
    const asks = () => page.evaluate(() => {
      const leaving = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(leaving);
      return leaving.defaultPrevented;
    });
    assert.equal(await asks(), false);
    await Press(page, 'a');
    assert.equal(await asks(), true);
    await Press(page, 'F2');
    assert.equal(await asks(), false);
  });

  test('the guide that the title screen names is a page of its own, every character as written', async () => {
    const guide = await readFile(new URL('../../docs/ZYLK3.DOC', import.meta.url), 'utf8');
    const page = await OpenPage();
    const shown = await page.evaluate(async () => {
      const link = document.getElementById('guide');
      const html = await (await fetch(link.href)).text();
      return new DOMParser().parseFromString(html, 'text/html').querySelector('pre').textContent;
    });
    assert.equal(shown, guide);
  });

  test('the bell rings as often as the native program rings it', async () => {
    // In insert mode a full line of 49 refuses the two keys after it.
    const keys = 'n{Enter}{Ins}' + 'x'.repeat(51);
    const native = await RunNative(keys);
    assert.equal(native.bells, 2);
    const page = await OpenPage({ keys });
    assert.equal(await page.evaluate(() => zylk.beeps), native.bells);
  });

  test('the keys of an address are typed only when the user says yes to them', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    let asked = '';
    page.on('dialog', (dialog) => { asked = dialog.message(); dialog.dismiss(); });
    await page.goto(server.url + '?' + new URLSearchParams({ keys: 'n{Enter}{F7}nletter.zy{Enter}', printer: 'letter.zy' }));
    await Idle(page);
    assert.match(asked, /keys typed before yours: n\{Enter\}\{F7\}nletter\.zy\{Enter\}\nprints go to: letter\.zy/);
    // Still at the page-size question: nothing was typed.
    assert.match(await ConsoleText(page), /\[N\] \?$/);
    assert.ok(await page.isHidden('#display'));
  });

  // A phone held upright, and a desktop page zoomed to 200%.
  const devices = [
    { name: 'a phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    { name: 'a page at 200%', viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 },
  ];
  for (const { name, ...device } of devices) {
    test(`on ${name} the question is wholly in view, the screen at 4:3 across the width in whole dots, nothing sideways`, async () => {
      const page = await OpenPage({}, await browser.newContext(device));
      // The question's own characters, inside the text screen, the monitor and the window.
      const question = await page.evaluate(() => {
        const screen = document.getElementById('console');
        const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
        let node;
        while ((node = walker.nextNode()) && !node.data.includes('(Y/N) [N] ?'));
        if (!node) return null;
        const range = document.createRange();
        const at = node.data.indexOf('(Y/N) [N] ?');
        range.setStart(node, at);
        range.setEnd(node, at + '(Y/N) [N] ?'.length);
        const box = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
        return { text: box(range.getBoundingClientRect()), screen: box(screen.getBoundingClientRect()),
          monitor: box(document.getElementById('monitor').getBoundingClientRect()),
          sideways: document.documentElement.scrollWidth - innerWidth, width: innerWidth, height: innerHeight };
      });
      assert.ok(question, 'the question is on the text screen');
      const inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
      const view = { left: 0, top: 0, right: question.width, bottom: question.height };
      for (const [what, box] of [['text screen', question.screen], ['monitor', question.monitor], ['window', view]]) {
        assert.ok(inside(question.text, box), `the question ${JSON.stringify(question.text)} is inside the ${what} ${JSON.stringify(box)}`);
      }
      assert.equal(question.sideways, 0, 'nothing scrolls sideways');

      await Press(page, 'n', 'Enter');
      const shown = await page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
        const canvas = (id) => ({ width: document.getElementById(id).width, height: document.getElementById(id).height });
        return { display: box('display'), side: box('side'), sideways: document.documentElement.scrollWidth - innerWidth,
          pixels: canvas('display'), dots: canvas('screen'), ratio: devicePixelRatio };
      });
      const { display, side, pixels, dots } = shown;
      // The canvas is the screen scaled by whole numbers (the browser scales the rest),
      // never larger than the picture it is shown as.
      assert.ok(pixels.width % dots.width === 0 && pixels.height % dots.height === 0, `${JSON.stringify(pixels)} is whole dots`);
      assert.ok(pixels.width <= display.width * shown.ratio + 1 && pixels.height <= display.height * shown.ratio + 1,
        `${JSON.stringify(pixels)} is no larger than the picture`);
      assert.ok(Math.abs(display.width * 3 - display.height * 4) <= 4, `the screen is 4:3 (${display.width} by ${display.height})`);
      assert.ok(inside(display, view), `the screen ${JSON.stringify(display)} is in the window`);
      // As wide as the window, or as tall where the window is the shorter.
      assert.ok(display.width >= view.right - 1 || display.height >= view.bottom - 1, 'the screen fills the window one way');
      assert.ok(side.top >= display.bottom - 0.5, 'the file panel is below the screen');
      assert.equal(shown.sideways, 0, 'nothing scrolls sideways');
    });
  }

  test('lines=32 answers the page-size question', async () => {
    const native = await RunNative('y{Enter}');
    const page = await OpenPage({ lines: '32', keys: '{Enter}' });
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });

  test('the text phase shows the question on the text screen and takes its answer', async () => {
    const page = await OpenPage({ adapter: 'ega' });
    const text = await ConsoleText(page);
    assert.match(text, /^Your graphics system has been detected as EGA color\.\nDefault page size is 16 lines\. Do you wish 32 lines \(Y\/N\) \[N\] \?$/);
    assert.ok(await page.isHidden('#display'));
    await Press(page, 'y');
    assert.ok(await page.isVisible('#display'));
    assert.deepEqual(await page.evaluate(() => { const s = document.getElementById('screen'); return [s.width, s.height]; }), [640, 350]);
  });

  test('a document dropped on the page is retrieved with F8, and F7 saves the bytes a native save does', async () => {
    const made = await RunNative('n{Enter}Dear friend,{Enter}a letter.{F7}nletter.zy{Enter} ');
    const letter = await made.read('letter.zy');
    const native = await RunNative('n{Enter}{F8}LETTER.ZY{Enter}{Down}!{F7}nagain.zy{Enter} ', { files: { 'letter.zy': letter } });
    const page = await OpenPage({ keys: 'n{Enter}' });
    await Drop(page, 'letter.zy', letter);
    await page.waitForSelector('#file-list li:has-text("letter.zy")');
    await Press(page, 'F8', ...'LETTER.ZY', 'Enter', 'ArrowDown', '!', 'F7', 'n', ...'again.zy', 'Enter', ' ');
    assert.equal(await PixelsDiffering(page, native.screen), 0);

    const download = page.waitForEvent('download');
    await page.click('#file-list li:has-text("again.zy") button[title^="Download"]');
    const saved = await readFile(await (await download).path());
    assert.deepEqual(saved, await native.read('again.zy'));
    // The panel's button gives the keys back to the screen.
    await Press(page, 'x');
    assert.ok((await PixelsDiffering(page, native.screen)) > 0, 'a key after the download is typed');

    // The folder is in the browser's storage: a reload finds it as it was.
    await page.reload();
    await Idle(page);
    assert.deepEqual(await FolderFile(page, 'again.zy'), saved);
    assert.deepEqual(await page.locator('#file-list .name').allTextContents(), ['again.zy', 'letter.zy']);
  });

  test('a file of the folder is replaced or deleted only when the user says so', async () => {
    const page = await OpenPage({ keys: 'n{Enter}' });
    const answers = [];
    page.on('dialog', (dialog) => (answers.shift() ? dialog.accept() : dialog.dismiss()));
    const add = (text) => AddFiles(page, { name: 'a.zy', mimeType: 'application/octet-stream', buffer: Buffer.from(text) });
    const remove = () => DeleteFile(page, 'a.zy');
    await add('first');
    for (const [yes, want] of [[false, 'first'], [true, 'second']]) {
      answers.push(yes);
      await add('second');
      assert.equal((await FolderFile(page, 'a.zy')).toString(), want);
    }
    for (const [yes, left] of [[false, 1], [true, 0]]) {
      answers.push(yes);
      await remove();
      assert.equal(await page.locator('#file-list li').count(), left);
    }
    assert.equal(answers.length, 0, 'every change asked');
    assert.ok(await page.isHidden('#file-note'));
    // A folder that the browser's storage refuses is said to be so.
    await page.evaluate(() => { IDBFS.syncfs = (mount, populate, done) => done(new Error('quota')); });
    await add('kept here only');
    assert.ok(await page.isVisible('#file-note'));
  });

  test('a second page on the same folder waits until the first is closed', async () => {
    const context = await browser.newContext();
    const first = await OpenPage({ keys: 'n{Enter}' }, context);
    const second = await context.newPage();
    second.on('dialog', (dialog) => dialog.accept());
    await second.goto(server.url + '?' + new URLSearchParams({ keys: 'n{Enter}' }));
    await second.waitForSelector('#waiting:not([hidden])');
    assert.equal(await second.evaluate(() => zylk.idle()), false);
    await first.close();
    await Idle(second);
    assert.ok(await second.isHidden('#waiting'));
  });

  test('a save that the browser\'s storage refuses is not saved', async () => {
    // The native program cannot save into a full disk either.
    const keys = 'n{Enter}lost{F7}nfull{Enter}';
    const native = await RunNative(keys, { links: { full: '/dev/full' } });
    // The new file is stored, then the folder with the file renamed into place: either
    // store refused is a save not done.
    for (const refused of [1, 2]) {
      const page = await OpenPage({ keys: 'n{Enter}lost' });
      await page.evaluate((n) => {
        const store = IDBFS.syncfs;
        let stores = 0;
        IDBFS.syncfs = (mount, populate, done) => (++stores === n ? done(new Error('quota')) : store(mount, populate, done));
      }, refused);
      await Press(page, 'F7', 'n', ...'full', 'Enter');
      assert.equal(await PixelsDiffering(page, native.screen), 0, `store ${refused} refused`);
    }
  });

  test('a name that F7 takes lands in the stored folder, or is an invalid file name', async () => {
    const invalid = await RunNative('n{Enter}lost{F7}nnone/x.zy{Enter}');
    const page = await OpenPage({ keys: 'n{Enter}lost' });
    // The drive's root, the host's root, above the folder, the program's own folder.
    for (const name of ['C:\\LETTER.ZY', '\\NOTES.ZY', '..\\UP.ZY', '/tmp/t.zy', 'C:\\ZYLK3\\X.ZY']) {
      await Press(page, 'F7', 'n', ...name, 'Enter');
      assert.equal(await PixelsDiffering(page, invalid.screen), 0, name);
      await Press(page, ' ');
    }
    // The folder named the DOS way is the folder.
    await Press(page, 'F7', 'n', ...'C:\\FILES\\KEPT.ZY', 'Enter', ' ');
    await page.reload();
    await Idle(page);
    assert.deepEqual(await page.locator('#file-list .name').allTextContents(), ['KEPT.ZY']);
  });

  test('a store over the storage quota ends as a save not done, and a dropped file is not kept', async () => {
    const native = await RunNative('n{Enter}lost{F7}nfull{Enter}', { links: { full: '/dev/full' } });
    const page = await OpenPage({ keys: 'n{Enter}lost' });
    const devtools = await page.context().newCDPSession(page);
    const origin = new URL(server.url).origin;
    await devtools.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
    // Idle waits a bounded time: a store that never ends fails here.
    await Press(page, 'F7', 'n', ...'full', 'Enter');
    assert.equal(await PixelsDiffering(page, native.screen), 0);
    await Press(page, ' ');
    await Drop(page, 'dropped.zy', Buffer.from('ZYLK3\r\n!\r\n'));
    await page.waitForSelector('#file-note:not([hidden])');
    assert.doesNotMatch(await page.textContent('#file-list'), /dropped\.zy/);
    // With room again the same save is made.
    await devtools.send('Storage.overrideQuotaForOrigin', { origin });
    await Press(page, 'F7', 'n', ...'full', 'Enter', ' ');
    await page.reload();
    await Idle(page);
    assert.deepEqual(await page.locator('#file-list .name').allTextContents(), ['full']);
  });

  // The ink of a picture drawn at width by height: its bounds and how many pixels are dark.
  const InkOf = (page, png, width, height) => page.evaluate(async ([base64, w, h]) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(w, h).getContext('2d');
    c.fillStyle = '#fff';
    c.fillRect(0, 0, w, h);
    c.drawImage(picture, 0, 0, w, h);
    const data = c.getImageData(0, 0, w, h).data;
    let left = w, right = -1, top = h, bottom = -1, dark = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] >= 128) continue;
      const x = (i / 4) % w, y = Math.floor(i / 4 / w);
      dark++;
      left = Math.min(left, x); right = Math.max(right, x);
      top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
    return { left, right, top, bottom, dark };
  }, [png.toString('base64'), width, height]);

  const Run = (program, args) => new Promise((resolve, reject) => execFile(program, args,
    (error, stdout) => (error ? reject(error) : resolve(stdout))));

  // The paper follows the browser's region unless the user chose one; the print comes
  // into sight, drawn where the preview places it, and the print dialog prints that sheet.
  const papers = [
    { language: 'ru-RU', paper: 'a4' },
    { language: 'en-US', paper: 'letter' },
    { language: 'en', paper: 'letter' },
    { language: 'ru-RU', chosen: 'letter', paper: 'letter' },
    { language: 'en-CA', chosen: 'a4', paper: 'a4' },
  ];
  const Sheets = { a4: { inches: [210 / 25.4, 297 / 25.4], points: [595.92, 842.88] }, letter: { inches: [8.5, 11], points: [612, 792] } };
  for (const { language, chosen, paper } of papers) {
    test(`F6 prints the native bytes and shows them on ${paper}: ${language}${chosen ? `, ${chosen} chosen` : ''}`, async () => {
      const keys = 'n{Enter}Printed{Enter}page{F6}';
      // The keys after F6 are still the editor's.
      const native = await RunNative(keys + '{F2}{F2}');
      const context = await browser.newContext({ locale: language, viewport: { width: 1280, height: 800 } });
      if (chosen) {
        // Chosen in an earlier visit of the page.
        const choosing = await OpenPage({ keys: 'n{Enter}x{F6}', printer: 'chosen.prn' }, context);
        await choosing.selectOption('#paper', chosen);
        await choosing.close();
      }
      const page = await OpenPage({ keys }, context);
      assert.equal(await page.inputValue('#paper'), paper);
      const canvas = page.locator('#print-list canvas');
      assert.equal(await canvas.count(), 1);
      // In sight at once, at the sheet's own size, and the keys are still the editor's.
      const [inches, box, viewport] = await canvas.evaluate((c) => {
        const r = c.getBoundingClientRect();
        return [[c.width / 180, c.height / 180], { left: r.left, top: r.top, width: r.width }, [innerWidth, innerHeight]];
      });
      assert.ok(box.top >= 0 && box.top < viewport[1] / 2 && box.left >= 0 && box.left + box.width <= viewport[0], JSON.stringify(box));
      assert.ok(Math.abs(box.width - Sheets[paper].inches[0] * 96) < 1, `${box.width} CSS pixels wide`);
      for (const i of [0, 1]) assert.ok(Math.abs(inches[i] - Sheets[paper].inches[i]) < 0.01, `${inches} inches`);
      await Press(page, 'F2', 'F2');
      assert.equal(await PixelsDiffering(page, native.screen), 0);

      // The view, the print dialog's PDF and the preview of the same bytes: the ink in the
      // same place, as much of it (dots drawn smooth against the preview's sharp ones).
      const pdf = native.path('page.pdf');
      await writeFile(pdf, await page.pdf({ preferCSSPageSize: true }));
      const info = await Run('pdfinfo', [pdf]);
      assert.match(info, /^Pages: +1$/m);
      const [w, h] = info.match(/^Page size: +([\d.]+) x ([\d.]+) pts/m).slice(1).map(Number);
      assert.ok(Math.abs(w - Sheets[paper].points[0]) < 1 && Math.abs(h - Sheets[paper].points[1]) < 1, `${w} x ${h} pt`);
      await Run('pdftoppm', ['-r', '180', '-png', '-singlefile', pdf, native.path('printed')]);
      await Run(join(dirname(Native), 'zylk3tool'), ['preview', native.path('lpt1.prn'), '-o', native.path('page.png'), '--paper', paper]);
      const size = await canvas.evaluate((c) => [c.width, c.height]);
      const view = await InkOf(page, Buffer.from((await canvas.evaluate((c) => c.toDataURL())).split(',')[1], 'base64'), ...size);
      const preview = await InkOf(page, await native.read('page-1.png'), ...size);
      const printed = await InkOf(page, await native.read('printed.png'), ...size);
      assert.ok(view.dark > 500, `the page is inked (${view.dark})`);
      assert.ok(view.top > 30, 'the ink lies 5 mm in from the top');
      for (const [what, ink] of [['the view', view], ['the PDF', printed]]) {
        for (const edge of ['left', 'right', 'top', 'bottom']) {
          assert.ok(Math.abs(ink[edge] - preview[edge]) <= 2, `${what}, ${edge}: ${ink[edge]}, the preview's ${preview[edge]}`);
        }
        assert.ok(Math.abs(ink.dark - preview.dark) < ink.dark / 3, `${what}: ${ink.dark} dark pixels, the preview's ${preview.dark}`);
      }
      // The print view lies over the file panel until it is closed.
      await page.click('#close-prints');
      assert.deepEqual(await FolderFile(page, 'lpt1.prn'), await native.read('lpt1.prn'));
      await context.close();
    });
  }

  test('the print view closes, and a later print or its button shows it again', async () => {
    const page = await OpenPage({ keys: 'n{Enter}one{F6}' });
    await page.click('#close-prints');
    assert.ok(await page.isHidden('#prints'));
    await Press(page, 'F9');
    assert.ok(await page.isVisible('#prints'));
    assert.deepEqual(await page.locator('.print span').allTextContents(), ['Print 1, page 1 of 1', 'Print 2, page 1 of 1']);
    await page.click('#close-prints');
    await page.click('#show-prints');
    assert.ok(await page.isVisible('#prints'));
    // The paper chosen lays every print out again.
    await page.selectOption('#paper', 'a4');
    await page.selectOption('#paper', 'letter');
    assert.equal(await page.locator('#print-list canvas').count(), 2);
    assert.equal(await page.locator('#print-list canvas').first().evaluate((c) => c.width), 8.5 * 180);
  });

  test('the end keeps the last screen, says how the run ended and keeps the files', async () => {
    const quit = await OpenPage({ keys: 'n{Enter}{F7}nkept.zy{Enter} {Esc}y' });
    await quit.waitForSelector('#ended:not([hidden])');
    assert.match(await quit.textContent('#end-text'), /has ended/);
    assert.ok(await quit.isVisible('#console'));

    const keys = 'n{Enter}text{Ctrl+Break}{F4}y';
    const native = await RunNative(keys, { ends: 255 });
    const broken = await OpenPage({ keys });
    await broken.waitForSelector('#ended:not([hidden])');
    assert.equal(await PixelsDiffering(broken, native.screen), 0);
    assert.match(await broken.textContent('#end-text'), /Ctrl\+Break/);
    assert.match(await broken.textContent('#end-messages'), /\^C[\s\S]*zylk3\.save/);
    assert.ok(await broken.isVisible('#display'));
    assert.ok((await FolderFile(broken, 'zylk3.save')).length > 0);

    const aborted = await OpenPage({ adapter: 'none' });
    await aborted.waitForSelector('#ended:not([hidden])');
    assert.match(await aborted.textContent('#end-text'), /could not start/);
    assert.match(await ConsoleText(aborted), /^Graphics not adequate/);

    // A glyph font cut short is the run-time error stop of a short read.
    const stopped = await (await browser.newContext()).newPage();
    await stopped.addInitScript(() => {
      let module;
      Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
        module = m;
        // After the program's own files are in place.
        m.preRun.push(() => FS.writeFile('/zylk3/zylk3.typ', FS.readFile('/zylk3/zylk3.typ').slice(0, 100)));
      } });
    });
    await stopped.goto(server.url);
    await stopped.waitForSelector('#ended:not([hidden])');
    assert.match(await stopped.textContent('#end-text'), /run-time error 100\./);
    assert.match(await ConsoleText(stopped), /Runtime error 100 at reading glyph 7 of/);
  });
});

describe('the page as an app', { concurrency: 3 }, () => {
  // A copy of the build, or of the build with one file changed and its service worker
  // made again as the build makes it: a second build.
  async function CopyOfBuild(changed) {
    const dir = await mkdtemp(join(tmpdir(), 'zylk3-build-'));
    scratch.push(dir);
    await cp(WebBuild, dir, { recursive: true, filter: (path) => !/CMakeFiles|[/\\](src|tools|web)$/.test(path) });
    if (changed) {
      await appendFile(join(dir, 'page.css'), `/* ${changed} */\n`);
      const script = new URL('../../web/service_worker.cmake', import.meta.url).pathname;
      await new Promise((resolve, reject) => execFile('cmake', [`-DFOLDER=${dir}`, '-P', script],
        (error) => (error ? reject(error) : resolve())));
    }
    return dir;
  }

  // Once the service worker has kept the build's files.
  const Kept = (page) => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return caches.keys();
  });

  test('after one visit the page starts and works without the network', async () => {
    const keys = ['n', 'Enter', ...'Bez seti', 'F7', 'n', ...'off.zy', 'Enter', ' ', 'F4', 'y', 'F8', ...'off.zy', 'Enter', 'End'];
    const native = await RunNative('n{Enter}Bez seti{F7}noff.zy{Enter} {F4}y{F8}off.zy{Enter}{End}');
    const context = await browser.newContext();
    const page = await OpenPage({}, context);
    assert.equal((await Kept(page)).length, 1);
    await context.setOffline(true);
    await page.reload();
    await Idle(page);
    assert.match(await ConsoleText(page), /\[N\] \?$/);
    await Press(page, ...keys);
    assert.equal(await PixelsDiffering(page, native.screen), 0);
    assert.deepEqual(await FolderFile(page, 'off.zy'), await native.read('off.zy'));
    await Press(page, 'F6');
    assert.equal(await page.locator('#print-list canvas').count(), 1);
    assert.ok(await page.isVisible('#prints'));
    assert.match(await page.evaluate(() => fetch('ZYLK3.html').then((r) => r.text())), /<pre>/);
    await context.close();
  });

  test('a new build is taken at the next start, and a run goes on on its own build to its end', async () => {
    const first = await CopyOfBuild(), second = await CopyOfBuild('the second build');
    const own = await StartPageServer(first);
    try {
      const context = await browser.newContext();
      const page = await context.newPage();
      const css = () => page.evaluate(() => fetch('page.css').then((r) => r.text()));
      await page.goto(own.url);
      await Idle(page);
      const [old] = await Kept(page);
      await page.reload();
      await Idle(page);
      own.serve(second);
      // The browser looks for a new build (as it does at each start): it is fetched and
      // checked, and waits.
      await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        const worker = registration.installing || registration.waiting;
        if (worker.state !== 'installed') {
          await new Promise((resolve) => { worker.onstatechange = () => worker.state === 'installed' && resolve(); });
        }
      });
      // The run goes on, on its own build's files.
      const native = await RunNative('n{Enter}staraq{F7}nold.zy{Enter} ');
      await Press(page, 'n', 'Enter', ...'staraq', 'F7', 'n', ...'old.zy', 'Enter', ' ');
      assert.equal(await PixelsDiffering(page, native.screen), 0);
      assert.doesNotMatch(await css(), /the second build/);
      const both = await page.evaluate(() => caches.keys());
      assert.ok(both.length === 2 && both.includes(old), both.join());
      // A reload is the same run of the page for the browser: still the old build.
      await page.reload();
      await Idle(page);
      assert.doesNotMatch(await css(), /the second build/);
      // Once its page is closed, the next start is the new build's, its cache alone; the
      // folder is as it was.
      await page.close();
      const next = await context.newPage();
      await next.goto(own.url);
      await Idle(next);
      assert.match(await next.evaluate(() => fetch('page.css').then((r) => r.text())), /the second build/);
      const names = await next.evaluate(() => caches.keys());
      assert.equal(names.length, 1);
      assert.notEqual(names[0], old);
      assert.deepEqual(await FolderFile(next, 'old.zy'), await native.read('old.zy'));
      await context.close();
    } finally {
      await own.close();
    }
  });

  test('a build whose files a host has only partly replaced is not kept', async () => {
    const mixed = await CopyOfBuild('a new build');
    // The old page.css beside the new build's service worker.
    await cp(join(WebBuild, 'page.css'), join(mixed, 'page.css'));
    const own = await StartPageServer(mixed);
    try {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(own.url);
      await Idle(page);
      const state = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.register('service_worker.js');
        // The page's own registration may have met the mixed build already and left
        // no worker to wait for.
        const worker = registration.installing || registration.waiting || registration.active;
        while (worker && worker.state !== 'redundant' && worker.state !== 'activated') {
          await new Promise((resolve) => { worker.onstatechange = resolve; });
        }
        return [Boolean(registration.active), Boolean(registration.waiting), await caches.keys()];
      });
      assert.deepEqual(state, [false, false, []]);
      await context.close();
    } finally {
      await own.close();
    }
  });

  test('the page installs: its manifest, its icons, no installability error', async () => {
    // Installability is never reported in an incognito profile.
    const profile = await mkdtemp(join(tmpdir(), 'zylk3-profile-'));
    scratch.push(profile);
    const asRoot = process.getuid && process.getuid() === 0;
    const persistent = await chromium.launchPersistentContext(profile, { executablePath: Chromium, args: asRoot ? ['--no-sandbox'] : [] });
    try {
      const page = await persistent.newPage();
      await page.goto(server.url);
      await Idle(page);
      await Kept(page);
      const manifest = await page.evaluate(async () => {
        const address = document.querySelector('link[rel="manifest"]').href;
        const json = await (await fetch(address)).json();
        for (const icon of json.icons) {
          const picture = await createImageBitmap(await (await fetch(new URL(icon.src, address))).blob());
          icon.drawn = `${picture.width}x${picture.height}`;
        }
        return json;
      });
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.start_url, './');
      assert.ok(manifest.icons.some((icon) => parseInt(icon.sizes, 10) >= 144));
      for (const icon of manifest.icons) assert.equal(icon.drawn, icon.sizes, icon.src);
      const cdp = await persistent.newCDPSession(page);
      assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    } finally {
      await persistent.close();
    }
  });

  // zylk3tool run in `dir` on files named as the page names them: its exit code, output
  // and messages (without its own name).
  const Tool = (dir, ...args) => new Promise((resolve) => execFile(join(dirname(Native), 'zylk3tool'), args,
    { cwd: dir, encoding: 'buffer' }, (error, stdout, stderr) => resolve({ code: error ? error.code : 0, stdout,
      messages: stderr.toString().replace(/^zylk3tool: (from-text: )?/gm, '').trim() })));

  test('a document downloads as the text of to-text, and a text added becomes the document of from-text', async () => {
    const made = await RunNative('n{Enter}Privet, mir!{Enter}{Enter}  vtoraq{F7}nletter.zy{Enter} ');
    const dir = dirname(made.path('letter.zy'));
    const text = (await Tool(dir, 'to-text', 'letter.zy', '-o', '-')).stdout;
    assert.match(text.toString(), /^\p{Script=Cyrillic}+, \p{Script=Cyrillic}+!\n\n {2}\p{Script=Cyrillic}+\n$/u);
    const page = await OpenPage({ keys: 'n{Enter}' });
    await AddFiles(page, { name: 'letter.zy', mimeType: 'application/octet-stream', buffer: await made.read('letter.zy') });
    const download = page.waitForEvent('download');
    await page.click('#file-list li:has(.name:text-is("letter.zy")) button[title$="as text"]');
    assert.equal((await download).suggestedFilename(), 'letter.txt');
    assert.deepEqual(await readFile(await (await download).path()), text);
    // Only documents have the button.
    await AddFiles(page, { name: 'notes.prn', mimeType: 'application/octet-stream', buffer: Buffer.from('ZYLK') });
    assert.equal(await page.locator('#file-list li:has(.name:text-is("notes.prn")) button[title$="as text"]').count(), 0);

    const texts = [
      { name: 'back.txt', bytes: text },
      { name: 'yo.txt', bytes: Buffer.from('Ёлка\nи ёж\n') },
      { name: 'long.txt', bytes: Buffer.from('а'.repeat(50)) },
      { name: 'latin.txt', bytes: Buffer.from('да x') },
      { name: 'bytes.txt', bytes: Buffer.from([0xd0, 0xb0, 0xff]) },
    ];
    for (const { name, bytes } of texts) {
      await writeFile(join(dir, name), bytes);
      const document = name.replace('.txt', '.zy');
      const native = await Tool(dir, 'from-text', name, '-o', document);
      await AddFiles(page, { name, mimeType: 'text/plain', buffer: bytes });
      const said = await page.textContent('#file-message');
      if (native.code === 0) {
        assert.deepEqual(await FolderFile(page, document), await readFile(join(dir, document)), name);
        assert.equal(said, [`${name} is added as the document ${document}.`].concat(native.messages || []).join('\n'));
      } else {
        assert.equal(said, native.messages);
        assert.equal(await page.locator(`#file-list .name:text-is("${document}")`).count(), 0, name);
      }
    }
    assert.deepEqual(await FolderFile(page, 'back.zy'), await made.read('letter.zy'));
  });

  test('the page waits at nothing: no animation, and the bell\'s sound suspended between rings', async () => {
    const context = await browser.newContext();
    // The page's sound, watched from outside it.
    await context.addInitScript(() => {
      const Real = window.AudioContext;
      window.sounds = [];
      window.AudioContext = class extends Real {
        constructor(...options) {
          super(...options);
          const sound = { context: this, states: [this.state] };
          this.addEventListener('statechange', () => sound.states.push(this.state));
          window.sounds.push(sound);
        }
      };
    });
    const page = await OpenPage({}, context);
    assert.deepEqual(await page.evaluate(() => document.getAnimations().length), 0);
    // A full line in insert mode refuses the key after it with the bell.
    await Press(page, 'n', 'Enter', 'Insert', ...'x'.repeat(50));
    await page.waitForFunction(() => sounds.length === 1 && sounds[0].states.includes('running') && sounds[0].context.state === 'suspended');
    assert.equal(await page.evaluate(() => document.getAnimations().length), 0);
    await context.close();
  });
});

describe('the touch key bar and the keyboard chart', { concurrency: 2 }, () => {
  const Phone = () => browser.newContext(Devices['Pixel 7']);
  const Bar = (page) => page.locator('#touch-keys');
  const Tap = (page, name) => page.getByRole('button', { name, exact: true }).tap();

  test('the bar shows on a phone, on a desktop once "Keys" is pressed, and types as the real keys', async () => {
    const desktop = await OpenPage({ keys: 'n{Enter}' });
    assert.ok(await Bar(desktop).isHidden());
    await desktop.getByRole('button', { name: 'Keys' }).click();
    assert.ok(await Bar(desktop).isVisible());
    // A button pressed by the keyboard types its key too.
    await desktop.getByRole('button', { name: 'F7', exact: true }).focus();
    await desktop.keyboard.press('Enter');
    await desktop.waitForFunction(() => document.getElementById('reader-prompt').textContent.startsWith('Save as printer code'));

    // Letters from the keyboard, every other key from the bar, and the same saved bytes
    // and screen as the native keys.
    const steps = [['abcd'], 'Home', 'Delete', 'End', 'Backspace', 'Left', 'Insert', ['x'], 'Enter', ['z'], 'Up', 'Down',
      'F3', 'F2', 'F1', 'Page Up', 'Page Down', 'F12', 'Shift+F12', 'Esc', ['n'], 'F7', ['nbar.zy'], 'Enter', [' ']];
    const native = await RunNative('n{Enter}abcd{Home}{Del}{End}{Backspace}{Left}{Ins}x{Enter}z{Up}{Down}{F3}{F2}{F1}'
      + '{PgUp}{PgDn}{F12}{Shift+F12}{Esc}n{F7}nbar.zy{Enter} ');
    const page = await OpenPage({ keys: 'n{Enter}' }, await Phone());
    assert.ok(await Bar(page).isVisible());
    const focused = await page.evaluate(() => document.activeElement.id);
    for (const step of steps) {
      if (Array.isArray(step)) await page.keyboard.type(step[0]);
      else await Tap(page, step);
      await Idle(page);
    }
    assert.equal(await page.evaluate(() => document.activeElement.id), focused, 'the screen keeps the focus');
    assert.deepEqual(await FolderFile(page, 'bar.zy'), await native.read('bar.zy'));
    assert.equal(await PixelsDiffering(page, native.screen), 0);
    assert.deepEqual(page.errors, []);
  });

  test('a tap on a key of the chart types its glyph', async () => {
    const native = await RunNative('n{Enter}!Q"<\\{{!a');
    const page = await OpenPage({ keys: 'n{Enter}' }, await Phone());
    // The cells of VGA's 16 lines (13 by 9 pixels of its 640 by 200): column and row of each key, and one
    // blank beside Q (its nearer half) and one beside no key.
    const cells = [[15, 18], [17, 20], [37, 21], [33, 22], [40, 22], [36, 20], [16, 18], [5, 20]];
    const [width, height] = await page.evaluate(() => { const s = document.getElementById('screen'); return [s.width, s.height]; });
    for (const [column, row] of cells) {
      const box = await page.locator('#display').boundingBox();
      const x = box.x + (((column - 1) * 13 + 4) * box.width) / width, y = box.y + (((row - 1) * 9 + 4) * box.height) / height;
      await page.touchscreen.tap(x, y);
      await Idle(page);
    }
    await page.keyboard.type('a');
    await Idle(page);
    assert.equal(await PixelsDiffering(page, native.screen), 0);
  });
});
