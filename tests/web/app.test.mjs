// The page as an app: it installs, shows its guide, ends plainly; and it costs nothing
// while it waits. (Its offline copy: offline.test.mjs.)
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { describe, test } from 'node:test';

import { Can, ConsoleText, FolderFile, NewPage, OpenPage, PixelsDiffering, Press, Shown } from './browser.mjs';
import { RunNative, Scratch } from './native.mjs';

describe('the page as an app', { concurrency: 4 }, () => {
  test('the page installs: its manifest, its icons, no installability error', async (t) => {
    const page = await OpenPage(t);
    const manifest = await page.evaluate(async () => {
      const address = document.querySelector('link[rel="manifest"]').href;
      const json = await (await fetch(address)).json();
      for (const icon of json.icons) {
        const picture = await createImageBitmap(await (await fetch(new URL(icon.src, address))).blob());
        icon.drawn = `${picture.width}x${picture.height}`;
      }
      return json;
    });
    assert.equal(manifest.id, './');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.start_url, './');
    assert.ok(manifest.icons.some((icon) => parseInt(icon.sizes, 10) >= 144));
    for (const icon of manifest.icons) assert.equal(icon.drawn, icon.sizes, icon.src);
    if (!Can(t, 'devtools', 'the browser\'s own installability check')) return;
    // Installability is never reported in an incognito profile.
    const { chromium } = await import('playwright-core');
    const { LaunchOptions } = await import('./drivers/chromium.mjs');
    const persistent = await chromium.launchPersistentContext(await Scratch('zylk3-profile-'), LaunchOptions);
    t.after(() => persistent.close());
    const installed = await persistent.newPage();
    await installed.goto(await page.evaluate(() => location.href));
    await installed.waitForFunction(() => window.zylk && zylk.idle());
    await installed.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await persistent.newCDPSession(installed);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  });

  test('the page waits at nothing: no animation, no caret, and the bell\'s sound suspended between rings', async (t) => {
    // The page's sound, watched from outside it.
    const part = 'the bell\'s sound watched from outside the page';
    const watched = Can(t, 'initScript', part) && Can(t, 'sound', part);
    const initScript = () => {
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
    };
    const page = await OpenPage(t, {}, watched ? { initScript } : {});
    assert.deepEqual(await page.evaluate(() => document.getAnimations().length), 0);
    // No caret, which blinks unseen: the screen's input holds its one character selected,
    // at the question, after a click on the screen (once the click has put its caret
    // there, and the page has taken it away) and at the editing screen.
    const caretless = () => page.waitFor(() => {
      const input = document.getElementById('typing');
      return document.activeElement === input && input.selectionStart === 0 && input.selectionEnd === input.value.length;
    }, null, 10000).then(() => true, () => false);
    assert.ok(await caretless(), 'at the question');
    await page.click('#monitor');
    assert.ok(await caretless(), 'after a click on the screen');
    // A full line in insert mode refuses the key after it with the bell.
    await Press(page, 'n', 'Enter', 'Insert', ...'x'.repeat(50));
    assert.ok(await caretless(), 'at the editing screen');
    if (watched) {
      await page.waitFor(() => sounds.length === 1 && sounds[0].states.includes('running') && sounds[0].context.state === 'suspended',
        null, 10000);
    }
    assert.equal(await page.evaluate(() => document.getAnimations().length), 0);
  });

  test('the guide that the title screen names is a page of its own, every character as written', async (t) => {
    const guide = await readFile(new URL('../../docs/ZYLK3.DOC', import.meta.url), 'utf8');
    const page = await OpenPage(t);
    const shown = await page.evaluate(async () => {
      const link = document.getElementById('guide');
      const html = await (await fetch(link.href)).text();
      return new DOMParser().parseFromString(html, 'text/html').querySelector('pre').textContent;
    });
    assert.equal(shown, guide);
  });

  test('the end keeps the last screen, says how the run ended and keeps the files', async (t) => {
    const Ended = (page) => page.waitFor(() => !document.getElementById('ended').hidden, null, 10000);
    const text = (page, id) => page.evaluate((i) => document.getElementById(i).textContent, id);
    const quit = await OpenPage(t, { keys: 'n{Enter}{F7}nkept.zy{Enter} {Esc}y' });
    await Ended(quit);
    assert.match(await text(quit, 'end-text'), /has ended/);
    assert.ok(await Shown(quit, '#console'));

    const keys = 'n{Enter}text{Ctrl+Break}{F4}y';
    const native = await RunNative(keys, { ends: 255 });
    const broken = await OpenPage(t, { keys });
    await Ended(broken);
    assert.equal(await PixelsDiffering(broken, native.screen), 0);
    assert.match(await text(broken, 'end-text'), /Ctrl\+Break/);
    assert.match(await text(broken, 'end-messages'), /\^C[\s\S]*zylk3\.save/);
    assert.ok(await Shown(broken, '#display'));
    assert.ok((await FolderFile(broken, 'zylk3.save')).length > 0);

    const aborted = await OpenPage(t, { adapter: 'none' });
    await Ended(aborted);
    assert.match(await text(aborted, 'end-text'), /could not start/);
    assert.match(await ConsoleText(aborted), /^Graphics not adequate/);

    if (!Can(t, 'initScript', 'a glyph font cut short')) return;
    // A glyph font cut short is the run-time error stop of a short read.
    const stopped = await NewPage(t, { initScript: () => {
      let module;
      Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
        module = m;
        // After the program's own files are in place.
        m.preRun.push(() => FS.writeFile('/zylk3/zylk3.typ', FS.readFile('/zylk3/zylk3.typ').slice(0, 100)));
      } });
    } });
    await stopped.goto(await aborted.evaluate(() => location.origin + '/'));
    await Ended(stopped);
    assert.match(await text(stopped, 'end-text'), /run-time error 100\./);
    assert.match(await ConsoleText(stopped), /Runtime error 100 at reading glyph 7 of/);
  });
});
