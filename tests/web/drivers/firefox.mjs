// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi, headless. Each page of
// its own storage is a user context of its own, each page a window of its own (a tab
// behind another would have its timers and frames held back). Keys go to the window in
// front only: a page is brought to the front for its keys and clicks, one page at a time.
// The protocol's own keys know only a US keyboard: keys of another layout come from an
// X display's keyboard (xdotool), as a user's do, into a Firefox in a window there.
import { mkdtemp, readdir, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { SplitKeyName } from './key_names.mjs';
import { StartXDisplay } from './x_display.mjs';

const Executable = process.env.ZYLK3_FIREFOX || '/usr/bin/firefox-esr';
const Sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let titles = 0;

// Firefox headless, or in a window on a display of its own. A download opens no panel
// (which would take the keyboard from the page). The window's title is written in the
// locale's encoding, and without a UTF-8 one (a fresh system sets none) GTK leaves the
// title that xdotool finds the window by as it was.
async function Start(display) {
  const firefox = await puppeteer.launch({
    browser: 'firefox', executablePath: Executable, headless: !display,
    env: display ? { ...process.env, DISPLAY: display.name, LC_CTYPE: 'C.UTF-8' } : process.env,
    extraPrefsFirefox: { 'browser.download.alwaysOpenPanel': false },
  });
  let front = null, turn = Promise.resolve();
  return {
    firefox,
    display,
    // `work` for `page` (a FirefoxPage) once it is in front, in turn with every other.
    inFront(page, work) {
      const run = async () => {
        if (front !== page) await page.page.bringToFront();
        front = page;
        return work();
      };
      const done = turn.then(run, run);
      turn = done.catch(() => {});
      return done;
    },
    // A new window comes in front of the others.
    newWindow(context, make) {
      const run = async () => {
        const page = make(await context.newPage({ type: 'window' }));
        front = page;
        return page;
      };
      const done = turn.then(run, run);
      turn = done.catch(() => {});
      return done;
    },
    // Firefox takes seconds to shut down as it would for a user, saving a profile that
    // only this run had: it is ended at once, and puppeteer then takes that profile away.
    async stop() {
      firefox.process().kill('SIGKILL');
      await firefox.close();
      if (display) await display.stop();
    },
  };
}

class FirefoxPage {
  errorsSeen = [];
  answer = () => false;

  // `storage` is what the pages of one storage share: the browser, the user context,
  // its downloads folder and what each new page of it is set up with.
  constructor(page, storage) {
    Object.assign(this, { page, storage });
    page.on('pageerror', (error) => this.errorsSeen.push(error.message));
    page.on('dialog', (dialog) => (this.answer(dialog.type(), dialog.message()) ? dialog.accept() : dialog.dismiss()));
  }

  inFront(work) {
    return this.storage.browser.inFront(this, work);
  }

  async goto(url) {
    await this.page.goto(url);
  }

  async reload() {
    await this.page.reload();
  }

  async errors() {
    return this.errorsSeen;
  }

  evaluate(fn, arg) {
    return this.page.evaluate(fn, arg);
  }

  async waitFor(fn, arg, timeout) {
    return (await this.page.waitForFunction(fn, { timeout, polling: 20 }, arg)).jsonValue();
  }

  press(name) {
    const { modifiers, key } = SplitKeyName(name);
    return this.inFront(async () => {
      for (const modifier of modifiers) await this.page.keyboard.down(modifier);
      await this.page.keyboard.press(key);
      for (const modifier of modifiers.reverse()) await this.page.keyboard.up(modifier);
    });
  }

  // A Russian keyboard's keys, typed on the display's keyboard into this page's window.
  async typeRussian(text) {
    const { display } = this.storage.browser;
    if (!display) throw new Error('a page for a Russian layout\'s keys is opened with { russian: true }');
    // The window is found by a title of its own for the while; the page counts the keys,
    // so that the next key from the protocol cannot overtake the display's.
    const title = `zylk3 test window ${process.pid}.${++titles}`;
    const before = await this.page.evaluate((t) => {
      const was = document.title;
      document.title = t;
      window.displayKeys = 0;
      addEventListener('keyup', (e) => { if (e.key.length === 1) displayKeys++; }, true);
      return was;
    }, title);
    const window = (await display.run('xdotool', ['search', '--sync', '--name', `^${title}`])).trim().split('\n')[0];
    await display.run('xdotool', ['windowfocus', '--sync', window]);
    await display.run('xdotool', ['type', '--delay', '20', text]);
    await this.waitFor((n) => displayKeys >= n, [...text].length, 10000);
    await this.page.evaluate((t) => { document.title = t; }, before);
  }

  // Text that comes as input with no key and no beforeinput, as puppeteer sends it, a
  // character at a time; a line end as the Enter key.
  async typeText(text) {
    for (const c of text) {
      if (c === '\n') await this.press('Enter');
      else await this.inFront(() => this.page.keyboard.sendCharacter(c));
    }
  }

  click(selector) {
    return this.inFront(() => this.page.click(selector));
  }

  clickAt(x, y) {
    return this.inFront(() => this.page.mouse.click(x, y));
  }

  chooseFiles(button, input, paths) {
    return this.inFront(async () => {
      const [chooser] = await Promise.all([this.page.waitForFileChooser(), this.page.click(button)]);
      await chooser.accept(paths);
    });
  }

  // Firefox saves a download in the storage's folder, beside a .part file while it lasts.
  async download(selector) {
    const folder = this.storage.downloads;
    for (const name of await readdir(folder)) await rm(join(folder, name), { recursive: true });
    await this.click(selector);
    for (let tries = 0; tries < 500; tries++) {
      const names = await readdir(folder);
      if (names.length === 1 && !names[0].endsWith('.part')) {
        const file = join(folder, names[0]);
        const size = (await stat(file)).size;
        await Sleep(20);
        if ((await stat(file)).size === size && (await readdir(folder)).length === 1) {
          return { name: names[0], bytes: await readFile(file) };
        }
      }
      await Sleep(20);
    }
    throw new Error(`nothing downloaded from ${selector}`);
  }

  // The print dialog's PDF, on the sheet the page's style names.
  async pdf() {
    return Buffer.from(await this.page.pdf({ preferCSSPageSize: true }));
  }

  another() {
    return NewWindow(this.storage, this.answer);
  }

  async reopen() {
    this.closed = true;
    await this.page.close();
    return this.another();
  }

  async close() {
    if (this.closed) return;
    this.closed = true;
    await this.page.close();
    const { context } = this.storage;
    if ((await context.pages()).length === 0) await context.close();
  }
}

async function NewWindow(storage, answer) {
  const page = await storage.browser.newWindow(storage.context, (window) => new FirefoxPage(window, storage));
  await storage.setUp(page.page);
  if (answer) page.answer = answer;
  return page;
}

export async function Launch() {
  const browser = await Start();
  const windowed = new Set(); // the browsers of pages that take the display's keys
  const folders = []; // the pages' downloads folders, removed when the browser closes
  return {
    name: 'Firefox ESR',
    cannot: {
      devtools: 'Firefox has no DevTools protocol (WebDriver BiDi only)',
      phone: 'puppeteer emulates no phone in Firefox (its screen, touch and keyboard)',
      clipboard: 'WebDriver BiDi grants Firefox no clipboard permission',
      sound: 'Firefox finds no sound device here: its audio never starts',
    },
    // A page for keys of a Russian layout is in a browser of its own, in a window that
    // nothing else takes the display's keyboard from.
    async open({ viewport = { width: 1000, height: 700 }, scale, touch, language, initScript, russian } = {}) {
      let owner = browser;
      if (russian) {
        owner = await Start(await StartXDisplay('ru'));
        windowed.add(owner);
      }
      const downloads = await mkdtemp(join(tmpdir(), 'zylk3-firefox-'));
      folders.push(downloads);
      const context = await owner.firefox.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } });
      if (language) await owner.firefox.connection.send('emulation.setLocaleOverride', { locale: language, userContexts: [context.id] });
      const setUp = async (page) => {
        await page.setViewport({ ...viewport, deviceScaleFactor: scale || 1, hasTouch: Boolean(touch) });
        if (initScript) await page.evaluateOnNewDocument(initScript);
      };
      return NewWindow({ browser: owner, context, downloads, setUp });
    },
    async close() {
      for (const owner of windowed) await owner.stop();
      await browser.stop();
      await Promise.all(folders.map((folder) => rm(folder, { recursive: true, force: true })));
    },
  };
}
