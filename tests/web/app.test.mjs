// The page as an app: it starts without the network after one visit, takes a new build
// only at a new start and only whole, installs; and it costs nothing while it waits.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { appendFile, cp, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { Can, ConsoleText, Count, FolderFile, Idle, NewPage, OpenPage, PixelsDiffering, Press, Reopened,
  Shown, WebBuild } from './browser.mjs';
import { RunNative, Scratch } from './native.mjs';
import { StartPageServer } from './page_server.mjs';

// A copy of the build, or of the build with one file changed and its service worker made
// again as the build makes it: a second build.
async function CopyOfBuild(changed) {
  const dir = await Scratch('zylk3-build-');
  await cp(WebBuild, dir, { recursive: true, filter: (path) => !/CMakeFiles|[/\\](src|tools|web)$/.test(path) });
  if (changed) {
    await appendFile(join(dir, 'page.css'), `/* ${changed} */\n`);
    const script = new URL('../../web/service_worker.cmake', import.meta.url).pathname;
    await new Promise((resolve, reject) => execFile('cmake', [`-DFOLDER=${dir}`, '-P', script],
      (error) => (error ? reject(error) : resolve())));
  }
  return dir;
}

// A server of the test's own for `folder`, stopped when the test ends.
async function OwnServer(t, folder) {
  const server = await StartPageServer(folder);
  t.after(() => server.close());
  return server;
}

// Once the service worker has kept the build's files.
const Kept = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  return caches.keys();
});
const Css = (page) => page.evaluate(() => fetch('page.css').then((r) => r.text()));

describe('the page as an app', { concurrency: 4 }, () => {
  test('after one visit the page starts and works without the network', async (t) => {
    const keys = ['n', 'Enter', ...'Bez seti', 'F7', 'n', ...'off.zy', 'Enter', ' ', 'F4', 'y', 'F8', ...'off.zy', 'Enter', 'End'];
    const native = await RunNative('n{Enter}Bez seti{F7}noff.zy{Enter} {F4}y{F8}off.zy{Enter}{End}');
    const own = await OwnServer(t, WebBuild);
    const page = await NewPage(t);
    await page.goto(own.url);
    await Idle(page);
    assert.equal((await Kept(page)).length, 1);
    // The server gone: nothing answers the page's requests.
    await own.close();
    await page.reload();
    await Idle(page);
    assert.match(await ConsoleText(page), /\[N\] \?$/);
    await Press(page, ...keys);
    assert.equal(await PixelsDiffering(page, native.screen), 0);
    assert.deepEqual(await FolderFile(page, 'off.zy'), await native.read('off.zy'));
    await Press(page, 'F6');
    assert.equal(await Count(page, '#print-list canvas'), 1);
    assert.ok(await Shown(page, '#prints'));
    assert.match(await page.evaluate(() => fetch('ZYLK3.html').then((r) => r.text())), /<pre>/);
  });

  test('a new build is taken at the next start, and a run goes on on its own build to its end', async (t) => {
    const first = await CopyOfBuild(), second = await CopyOfBuild('the second build');
    const own = await OwnServer(t, first);
    const page = await NewPage(t);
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
    assert.doesNotMatch(await Css(page), /the second build/);
    const both = await page.evaluate(() => caches.keys());
    assert.ok(both.length === 2 && both.includes(old), both.join());
    // A reload is the same run of the page for the browser: still the old build.
    await page.reload();
    await Idle(page);
    assert.doesNotMatch(await Css(page), /the second build/);
    // Once its page is closed, the next start is the new build's, its cache alone; the
    // folder is as it was.
    const next = await Reopened(t, page);
    await next.goto(own.url);
    await Idle(next);
    assert.match(await Css(next), /the second build/);
    const names = await next.evaluate(() => caches.keys());
    assert.equal(names.length, 1);
    assert.notEqual(names[0], old);
    assert.deepEqual(await FolderFile(next, 'old.zy'), await native.read('old.zy'));
  });

  test('a build whose files a host has only partly replaced is not kept', async (t) => {
    const mixed = await CopyOfBuild('a new build');
    // The old page.css beside the new build's service worker.
    await cp(join(WebBuild, 'page.css'), join(mixed, 'page.css'));
    const own = await OwnServer(t, mixed);
    const page = await NewPage(t);
    await page.goto(own.url);
    await Idle(page);
    const state = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.register('service_worker.js');
      // The page's own registration may have met the mixed build already and left no
      // worker to wait for.
      const worker = registration.installing || registration.waiting || registration.active;
      while (worker && worker.state !== 'redundant' && worker.state !== 'activated') {
        await new Promise((resolve) => { worker.onstatechange = resolve; });
      }
      return [Boolean(registration.active), Boolean(registration.waiting), await caches.keys()];
    });
    assert.deepEqual(state, [false, false, []]);
  });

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

  test('the page waits at nothing: no animation, and the bell\'s sound suspended between rings', async (t) => {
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
    // A full line in insert mode refuses the key after it with the bell.
    await Press(page, 'n', 'Enter', 'Insert', ...'x'.repeat(50));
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
