// WebKitGTK, the engine of Safari and of every browser on an iPhone or iPad: its
// MiniBrowser driven by WebKitWebDriver through plain W3C WebDriver over HTTP, on an X
// display of the tests' own. Each page of its own storage is a session of its own (one
// driver, one MiniBrowser, one display, so that tests running side by side share no
// window system): the driver holds one session at a time.
import { execFile, spawn } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, stat } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { ShiftedOnUs, SplitKeyName } from './key_names.mjs';
import { StartXDisplay } from './x_display.mjs';

// WebDriver's code points of the keys that are no character.
const Keys = {
  Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  Escape: '\uE00C', Space: ' ', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Insert: '\uE016',
  Delete: '\uE017', Equal: '=', Minus: '-', Digit0: '0',
  ...Object.fromEntries(Array.from({ length: 12 }, (_, n) => [`F${n + 1}`, String.fromCharCode(0xe031 + n)])),
};
const ElementKey = 'element-6066-11e4-a52e-4f735466cecf';

// MiniBrowser lies inside the WebKitGTK library's own package.
async function MiniBrowser() {
  const packages = await new Promise((resolve, reject) => execFile('dpkg-query', ['-W', '-f', '${Package}\n', 'libwebkit2gtk-*'],
    (error, stdout) => (error ? reject(error) : resolve(stdout.split('\n').filter(Boolean)))));
  for (const name of packages) {
    const files = await new Promise((resolve) => execFile('dpkg', ['-L', name], (error, stdout) => resolve(error ? '' : stdout)));
    const found = files.split('\n').find((path) => path.endsWith('/MiniBrowser'));
    if (found) return found;
  }
  throw new Error('no MiniBrowser in the WebKitGTK packages (scripts/deps installs webkit2gtk-driver)');
}

const FreePort = () => new Promise((resolve, reject) => {
  const server = createServer().once('error', reject).listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});
const Sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class WebDriverError extends Error {
  constructor(value) {
    super(`${value.error}: ${value.message}`);
    this.code = value.error;
    this.data = value.data;
  }
}

// One driver and its session; commands one at a time, each on the window it is for. (The
// driver does not switch to a window whose page has a dialog open: it waits for ever.)
class Session {
  queue = Promise.resolve();
  window = null;

  // `layout` is the display's keyboard, `locale` the environment of a language's locale,
  // or none. A MiniBrowser that does not come up in time (seen on a busy machine: no
  // answer to the new session) is started again, once, on a display of its own.
  static async start(binary, { layout, locale, home }) {
    for (let tries = 1; ; tries++) {
      const session = new Session();
      session.display = await StartXDisplay(layout);
      try {
        await session.begin(binary, { locale, home });
        return session;
      } catch (error) {
        session.driver?.kill();
        await session.display.stop();
        if (tries === 2) throw error;
      }
    }
  }

  // The driver, and its session with a MiniBrowser on the display.
  async begin(binary, { locale, home }) {
    const port = await FreePort();
    const env = { ...process.env, DISPLAY: this.display.name, HOME: home, XDG_DOWNLOAD_DIR: home, ...locale };
    this.driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
    this.base = `http://127.0.0.1:${port}`;
    for (let tries = 0; ; tries++) {
      const ready = await fetch(this.base + '/status').then((r) => r.json(), () => null);
      if (ready && ready.value.ready) break;
      if (tries > 200) throw new Error('WebKitWebDriver did not start');
      await Sleep(25);
    }
    const { sessionId } = await this.send('POST', '/session', { capabilities: { alwaysMatch: {
      browserName: 'MiniBrowser', unhandledPromptBehavior: 'ignore',
      'webkitgtk:browserOptions': { binary, args: ['--automation'] },
    } } });
    this.path = `/session/${sessionId}`;
    this.window = await this.send('GET', this.path + '/window');
  }

  async send(method, path, body) {
    // No command waits for ever: a page that does not answer fails its test. The timer is
    // the driver's own: under Node 18 an AbortSignal.timeout() was seen not to fire, and
    // a command then waited for undici's own 300 s.
    const timeout = new AbortController();
    const timer = setTimeout(() => timeout.abort(new DOMException(`no answer to ${method} ${path}`, 'TimeoutError')), 30000);
    try {
      const response = await fetch(this.base + path, { method, headers: { 'content-type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body), signal: timeout.signal });
      const { value } = await response.json();
      if (value && value.error) throw new WebDriverError(value);
      return value;
    } finally {
      clearTimeout(timer);
    }
  }

  // A command of the session on `window`, in turn.
  command(window, method, path, body) {
    const run = async () => {
      if (window !== this.window) {
        await this.send('POST', this.path + '/window', { handle: window });
        this.window = window;
      }
      return this.send(method, this.path + path, body);
    };
    const done = this.queue.then(run, run);
    this.queue = done.catch(() => {});
    return done;
  }

  async end() {
    await this.send('DELETE', this.path).catch(() => {});
    this.driver.kill();
    await this.display.stop();
  }
}

class WebKitPage {
  errorsSeen = [];
  answer = () => false; // the page's dialogs: true accepts, false dismisses

  // `home` is the session's home folder, where MiniBrowser saves downloads; `pages` all
  // the pages open.
  constructor(session, window, home, pages) {
    Object.assign(this, { session, window, home, pages });
    pages.add(this);
  }

  // A command; a dialog met on the way is answered, and the command sent again.
  async command(method, path, body) {
    for (;;) {
      try {
        return await this.session.command(this.window, method, path, body);
      } catch (error) {
        if (error.code !== 'unexpected alert open') throw error;
        await this.answerDialog();
      }
    }
  }

  // The dialog open on the page, if any, answered; whether there was one.
  async answerDialog() {
    const text = await this.session.command(this.window, 'GET', '/alert/text').catch((error) => {
      if (error.code === 'no such alert') return null;
      throw error;
    });
    if (text === null) return false;
    const accept = this.answer('dialog', text);
    await this.session.command(this.window, 'POST', accept ? '/alert/accept' : '/alert/dismiss', {});
    return true;
  }

  // Errors are watched from right after the load: the driver runs nothing before the
  // page's own scripts.
  async watchErrors() {
    await this.evaluate(() => {
      window.pageErrors = [];
      addEventListener('error', (e) => pageErrors.push(e.message));
      addEventListener('unhandledrejection', (e) => pageErrors.push(String(e.reason)));
    });
  }

  // An address that sets keys or a printer makes the page ask first, once its program
  // is compiled. A script the driver is starting as that question opens can wait for
  // ever, so the question is waited for (for as long as a start takes) and answered
  // before anything else is sent.
  async goto(url) {
    this.asks = ['keys', 'printer'].some((name) => new URL(url).searchParams.has(name));
    await this.command('POST', '/url', { url });
    await this.started();
  }

  async reload() {
    await this.collectErrors();
    await this.command('POST', '/refresh', {});
    await this.started();
  }

  async started() {
    for (let tries = 0; this.asks && tries < 500 && !(await this.answerDialog()); tries++) await Sleep(20);
    await this.watchErrors();
  }

  async collectErrors() {
    const errors = await this.evaluate(() => (window.pageErrors ? pageErrors.splice(0) : [])).catch(() => []);
    this.errorsSeen.push(...errors);
  }

  async errors() {
    if (!this.closed) await this.collectErrors();
    return this.errorsSeen;
  }

  async evaluate(fn, arg) {
    const script = `const [source, arg, done] = arguments;
      Promise.resolve().then(() => (0, eval)('(' + source + ')')(arg))
        .then((value) => done({ value: value === undefined ? null : value }), (e) => done({ thrown: String(e) }));`;
    for (;;) {
      // No result at all, or none in time: a dialog opened while the script waited.
      const result = await this.command('POST', '/execute/async', { script, args: [fn.toString(), arg === undefined ? null : arg] })
        .catch((error) => {
          if (error.name === 'TimeoutError') return null;
          throw error;
        });
      if (result === null) {
        if (await this.answerDialog()) continue;
        throw new Error(`no result from ${fn}`);
      }
      if ('thrown' in result) throw new Error(result.thrown);
      return result.value;
    }
  }

  // A wait goes on across a load of the page's own (a reload it starts itself): the
  // script that the old document was running when it went is asked again of the new.
  async waitFor(fn, arg, timeout) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, arg).catch((error) => {
        if (error.code === 'no such frame' && Date.now() < end) return false;
        throw error;
      });
      if (value) return value;
      if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${fn}`);
      await Sleep(20);
    }
  }

  keyActions(actions) {
    return this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  // Each key as a keyboard gives it: a character that a US keyboard shifts with Shift.
  async press(name) {
    const { modifiers, key } = SplitKeyName(name);
    const held = modifiers.map((m) => Keys[m]);
    if (ShiftedOnUs(key) && !held.includes(Keys.Shift)) held.push(Keys.Shift);
    const value = Keys[key] || key;
    await this.keyActions([...held.map((v) => ({ type: 'keyDown', value: v })), { type: 'keyDown', value },
      { type: 'keyUp', value }, ...held.reverse().map((v) => ({ type: 'keyUp', value: v }))]);
  }

  // The display's Russian keyboard has each Cyrillic letter where a ЙЦУКЕН keyboard has
  // it: WebKit finds the key of the letter there.
  async typeRussian(text) {
    await this.keyActions([...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]));
  }

  // Text committed to the focused input by the engine's editing, as an input method's
  // text is: it comes as input, with no key.
  async typeText(text) {
    await this.evaluate((t) => {
      for (const line of t.split(/(\n)/)) if (line) document.execCommand(line === '\n' ? 'insertLineBreak' : 'insertText', false, line);
    }, text);
  }

  async element(selector) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return found[ElementKey];
  }

  async click(selector) {
    await this.command('POST', `/element/${await this.element(selector)}/click`, {});
  }

  async clickAt(x, y) {
    await this.command('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
      { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }] });
  }

  // The driver hands files to the file input itself (a click on "Add files…" would open
  // the desktop's own file dialog).
  async chooseFiles(button, input, paths) {
    await this.command('POST', `/element/${await this.element(input)}/value`, { text: paths.join('\n') });
  }

  // MiniBrowser saves a download in its home folder, under the name the page gave.
  async download(selector) {
    const folder = this.home;
    for (const name of await readdir(folder)) if (!name.startsWith('.')) await rm(join(folder, name), { recursive: true });
    await this.click(selector);
    for (let tries = 0; tries < 500; tries++) {
      const names = (await readdir(folder)).filter((name) => !name.startsWith('.'));
      const done = names.filter((name) => !name.endsWith('.wkdownload'));
      if (done.length === 1 && names.length === 1) {
        const file = join(folder, done[0]);
        const size = (await stat(file)).size;
        await Sleep(20);
        if ((await stat(file)).size === size) return { name: done[0], bytes: await readFile(file) };
      }
      await Sleep(20);
    }
    throw new Error(`nothing downloaded from ${selector}`);
  }

  // Another page on the same storage: a tab of the same session.
  async another() {
    const { handle } = await this.command('POST', '/window/new', { type: 'tab' });
    const page = new WebKitPage(this.session, handle, this.home, this.pages);
    page.answer = this.answer;
    return page;
  }

  // The session lasts as long as a window of it does: the new one first.
  async reopen() {
    const page = await this.another();
    await this.close();
    return page;
  }

  async close() {
    if (this.closed) return;
    await this.collectErrors();
    this.closed = true;
    this.pages.delete(this);
    if ([...this.pages].some((page) => page.session === this.session)) {
      await this.command('DELETE', '/window');
      return;
    }
    await this.session.end();
    await rm(this.home, { recursive: true, force: true });
  }
}

// The page's language is the process's locale's (navigator.language follows it): a locale
// of the language's, made once a run in a folder of its own (`ru-RU` as ru_RU.UTF-8, a
// bare `en` from en_US).
async function LocaleMaker() {
  const folder = await mkdtemp(join(tmpdir(), 'zylk3-locales-'));
  const made = new Map();
  const make = (language) => {
    const name = language.replace('-', '_');
    const source = name.includes('_') ? name : `${name}_${{ en: 'US' }[name] || name.toUpperCase()}`;
    return new Promise((resolve, reject) => execFile('localedef', ['-i', source, '-f', 'UTF-8', join(folder, `${name}.UTF-8`)],
      (error) => (error ? reject(error) : resolve({ LOCPATH: folder, LANG: `${name}.UTF-8`, LC_ALL: `${name}.UTF-8` }))));
  };
  return {
    locale: (language) => {
      if (!made.has(language)) made.set(language, make(language));
      return made.get(language);
    },
    remove: () => rm(folder, { recursive: true, force: true }),
  };
}

export async function Launch() {
  const binary = await MiniBrowser();
  const locales = await LocaleMaker();
  const browser = {
    name: 'WebKitGTK',
    cannot: {
      pdf: 'WebKitWebDriver has no command that prints to PDF',
      devtools: 'WebKitWebDriver has no DevTools protocol',
      phone: 'WebKitWebDriver emulates no phone (its screen, touch and keyboard)',
      scale: 'WebKitWebDriver sets no device pixel ratio and no touch screen',
      initScript: 'WebKitWebDriver runs no script before the page\'s own',
      clipboard: 'WebKitWebDriver grants no clipboard permission',
    },
    pages: new Set(),
    // A page of its own storage: a new session, at the window size that gives the
    // viewport asked for.
    async open({ viewport = { width: 1000, height: 700 }, language, russian } = {}) {
      const home = await mkdtemp(join(tmpdir(), 'zylk3-webkit-'));
      const locale = language ? await locales.locale(language) : {};
      const session = await Session.start(binary, { layout: russian ? 'ru' : 'us', locale, home }).catch(async (error) => {
        await rm(home, { recursive: true, force: true });
        throw error;
      });
      const page = new WebKitPage(session, session.window, home, browser.pages);
      const rect = { width: viewport.width, height: viewport.height };
      for (let tries = 0; tries < 3; tries++) {
        await page.command('POST', '/window/rect', rect);
        const inner = await page.evaluate(() => [innerWidth, innerHeight]);
        if (inner[0] === viewport.width && inner[1] === viewport.height) break;
        rect.width += viewport.width - inner[0];
        rect.height += viewport.height - inner[1];
      }
      return page;
    },
    async close() {
      await Promise.all([...browser.pages].map((page) => page.close().catch(() => {})));
      await locales.remove();
    },
  };
  return browser;
}
