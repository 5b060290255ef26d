// Debian's Chromium through playwright-core (the DevTools protocol). Each page of its
// own storage is a browser context of its own.
import { readFile } from 'node:fs/promises';
import { chromium, devices as Devices } from 'playwright-core';

const Executable = process.env.ZYLK3_CHROMIUM || '/usr/bin/chromium';
// Chromium's sandbox does not run as root.
export const LaunchOptions = { executablePath: Executable, args: process.getuid() === 0 ? ['--no-sandbox'] : [] };

class ChromiumPage {
  errorsSeen = [];
  answer = () => false;

  constructor(page) {
    this.chromium = page; // the playwright page, for what only Chromium can do
    page.on('pageerror', (error) => this.errorsSeen.push(error.message));
    page.on('dialog', (dialog) => (this.answer(dialog.type(), dialog.message()) ? dialog.accept() : dialog.dismiss()));
  }

  goto(url) {
    return this.chromium.goto(url);
  }

  reload() {
    return this.chromium.reload();
  }

  async errors() {
    return this.errorsSeen;
  }

  evaluate(fn, arg) {
    return this.chromium.evaluate(fn, arg);
  }

  async waitFor(fn, arg, timeout) {
    return (await this.chromium.waitForFunction(fn, arg, { timeout })).jsonValue();
  }

  press(name) {
    return [...name].length === 1 ? this.chromium.keyboard.type(name) : this.chromium.keyboard.press(name);
  }

  // A Russian ЙЦУKЕН keyboard's keys as Chromium gets them from one: each key's US
  // position with the layout's character (DevTools' Input.dispatchKeyEvent).
  async typeRussian(text) {
    const cdp = await this.chromium.context().newCDPSession(this.chromium);
    for (const c of text) {
      const [code, shift] = Russian[c];
      const key = { code, key: c, modifiers: shift ? 8 : 0 };
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: c, ...key });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
    }
    await cdp.detach();
  }

  // Text as an input method or dictation commits it: beforeinput and input, no key.
  typeText(text) {
    return this.chromium.keyboard.insertText(text);
  }

  click(selector) {
    return this.chromium.click(selector);
  }

  clickAt(x, y) {
    return this.chromium.mouse.click(x, y);
  }

  async chooseFiles(button, input, paths) {
    const chooser = this.chromium.waitForEvent('filechooser');
    await this.chromium.click(button);
    await (await chooser).setFiles(paths);
  }

  async download(selector) {
    const download = this.chromium.waitForEvent('download');
    await this.chromium.click(selector);
    const file = await download;
    return { name: file.suggestedFilename(), bytes: await readFile(await file.path()) };
  }

  // The print dialog's PDF, on the sheet the page's style names.
  pdf() {
    return this.chromium.pdf({ preferCSSPageSize: true });
  }

  async another() {
    const page = new ChromiumPage(await this.chromium.context().newPage());
    page.answer = this.answer;
    return page;
  }

  async reopen() {
    const context = this.chromium.context();
    this.closed = true;
    await this.chromium.close();
    const page = new ChromiumPage(await context.newPage());
    page.answer = this.answer;
    return page;
  }

  async close() {
    if (this.closed) return;
    this.closed = true;
    const context = this.chromium.context();
    await this.chromium.close();
    if (context.pages().length === 0) await context.close();
  }
}

// The keys of a Russian layout: each character's US position, and whether Shift is held.
const Russian = {
  П: ['KeyG', true], п: ['KeyG'], р: ['KeyH'], и: ['KeyB'], в: ['KeyD'], е: ['KeyT'], т: ['KeyN'],
  м: ['KeyV'], у: ['KeyE'], ' ': ['Space'], '.': ['Slash'], ',': ['Slash', true], ';': ['Digit4', true],
  '"': ['Digit2', true], '№': ['Digit3', true],
};

export async function Launch() {
  const browser = await chromium.launch(LaunchOptions);
  return {
    name: 'Chromium',
    cannot: {},
    async open({ viewport = { width: 1000, height: 700 }, scale, touch, phone, language, clipboard, initScript } = {}) {
      const options = phone ? { ...Devices['Pixel 7'] } : { viewport, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch };
      const context = await browser.newContext({ ...options, locale: language, acceptDownloads: true });
      if (clipboard) await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      if (initScript) await context.addInitScript(initScript);
      return new ChromiumPage(await context.newPage());
    },
    close: () => browser.close(),
  };
}
