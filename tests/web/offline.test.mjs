// The page kept for use without the network: it starts without it after one visit,
// takes a new build only at a new start and only whole; its kept files heal from the
// network's same files, never from another build's, and where they cannot, the page
// says so; each copy of the page keeps a cache of its own.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cp, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { AnotherPage, ConsoleText, Count, FolderFile, Idle, NewPage, PixelsDiffering, Press, Reopened, Shown, TextOf,
  WebBuild } from './browser.mjs';
import { ChangedQuestion, CopyOfBuild, OwnServer } from './builds.mjs';
import { RunNative } from './native.mjs';

// Once the service worker has kept the build's files.
const Kept = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  return caches.keys();
});
const Css = (page) => page.evaluate(() => fetch('page.css').then((r) => r.text()));

// The browser looks for a new build, as it does at each start: the state its worker
// comes to, `installed` (checked whole, waiting) or `redundant` (given up).
const Updated = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  const found = new Promise((resolve, reject) => {
    registration.onupdatefound = () => resolve(registration.installing);
    setTimeout(() => reject(new Error('no new build was found')), 10000);
  });
  await registration.update();
  const worker = await found;
  while (worker.state !== 'installed' && worker.state !== 'redundant') {
    await new Promise((resolve) => { worker.onstatechange = resolve; });
  }
  return worker.state;
});

// The SHA-256 of a file of this page's kept build, as its cache holds it, or with
// `fetched`, as the page gets it now (null for none).
const KeptHash = (page, name, fetched) => page.evaluate(async ([n, f]) => {
  let entry;
  if (f) {
    entry = await fetch(n).then((response) => (response.ok ? response : null));
  } else {
    const scope = `zylk3 ${location.origin}/ `;
    const [kept] = (await caches.keys()).filter((key) => key.startsWith(scope));
    entry = await (await caches.open(kept)).match(n);
  }
  if (!entry) return null;
  const digest = await crypto.subtle.digest('SHA-256', await entry.arrayBuffer());
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}, [name, fetched]);
const FileHash = async (folder, name) => createHash('sha256').update(await readFile(join(folder, name))).digest('hex');

// A file of the kept build changed through the caches API: `zeros` in its place, its
// first `half`, or `gone`.
const Damage = (page, name, how) => page.evaluate(async ([n, h]) => {
  const cache = await caches.open((await caches.keys())[0]);
  if (h === 'gone') return cache.delete(n);
  const entry = await cache.match(n);
  const bytes = new Uint8Array(await entry.arrayBuffer());
  await cache.put(n, new Response(h === 'zeros' ? new Uint8Array(bytes.length) : bytes.slice(0, bytes.length >> 1),
    { headers: entry.headers }));
  return true;
}, [name, how]);

const Entries = (page) => page.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys()).length);
const Damaged = (page) => page.waitFor(() => document.title === 'zylk3: this copy is damaged', null, 10000);

describe('the page kept for use without the network', { concurrency: 4 }, () => {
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
    const first = await CopyOfBuild(), second = await CopyOfBuild({ css: 'the second build' });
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
    assert.equal(await Updated(page), 'installed');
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
    const mixed = await CopyOfBuild({ css: 'a new build' });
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

  test('a kept file that is changed or lost is fetched again, and only the same file is taken', async (t) => {
    const first = await CopyOfBuild(), second = await CopyOfBuild({ question: true });
    const own = await OwnServer(t, first);
    let page = await NewPage(t);
    await page.goto(own.url);
    await Idle(page);
    await Kept(page);
    const entries = await Entries(page), program = await FileHash(first, 'zylk3.wasm');
    // Each damage, then a reload, or a new tab once every tab is closed.
    for (const [how, again] of [['zeros', 'reload'], ['half', 'reopen'], ['gone', 'reload']]) {
      await Damage(page, 'zylk3.wasm', how);
      if (again === 'reopen') page = await Reopened(t, page);
      await (again === 'reopen' ? page.goto(own.url) : page.reload());
      await Idle(page);
      assert.match(await ConsoleText(page), /16 lines\. .*\[N\] \?$/, how);
      assert.equal(await KeptHash(page, 'zylk3.wasm'), program, how);
      assert.equal(await Entries(page), entries, how);
    }

    // Without the network the page says why it cannot start; only the damaged file is
    // dropped, and it comes back with the network.
    own.offline(true);
    await Damage(page, 'zylk3.wasm', 'half');
    await page.reload();
    await Damaged(page);
    assert.match(await TextOf(page, 'body'), /network does not answer/);
    assert.equal(await Count(page, '#current, #others'), 0);
    assert.equal(await Entries(page), entries - 1);
    // The page itself damaged: the worker says so in its place.
    await Damage(page, 'index.html', 'zeros');
    await page.reload();
    await Damaged(page);
    assert.equal(await Entries(page), entries - 2);
    own.offline(false);
    await page.reload();
    await Idle(page);
    assert.equal(await KeptHash(page, 'zylk3.wasm'), program);
    assert.equal(await Entries(page), entries);

    // The host now has another build: its file does not fill the gap. With another tab
    // of this copy open, the page asks for it to be closed; alone, it offers the host's
    // build.
    const other = await AnotherPage(t, page);
    await other.goto(own.url);
    own.serve(second);
    await Damage(page, 'zylk3.wasm', 'gone');
    await page.reload();
    await Damaged(page);
    assert.match(await TextOf(page, 'body'), /another build/);
    await page.waitFor(() => !document.getElementById('others').hidden, null, 10000);
    assert.ok(!(await Shown(page, '#current')));
    await other.close();
    await page.reload();
    await Damaged(page);
    await page.waitFor(() => !document.getElementById('current').hidden, null, 10000);
    await page.click('#current button');
    await page.waitFor(() => window.zylk && zylk.idle(), null, 10000);
    assert.ok((await ConsoleText(page)).includes(ChangedQuestion));
  });

  test('a page keeps the files it started with while it is open, whatever the cache loses', async (t) => {
    const first = await CopyOfBuild();
    const own = await OwnServer(t, first);
    const page = await NewPage(t);
    await page.goto(own.url);
    await Idle(page);
    await Kept(page);
    await page.reload();
    await Idle(page);
    // The program asked for again (as an engine may, once for its preload and once to
    // run it): the one the page started with, though the cache has lost it since and
    // the network does not answer.
    own.offline(true);
    await Damage(page, 'zylk3.wasm', 'gone');
    assert.equal(await KeptHash(page, 'zylk3.wasm', true), await FileHash(first, 'zylk3.wasm'));
    await page.reload();
    await Damaged(page);
  });

  test('each copy of the page keeps a cache of its own, and a stray slash makes no other copy', async (t) => {
    const root = await CopyOfBuild();
    await cp(await CopyOfBuild({ question: true }), join(root, 'sub'), { recursive: true });
    const own = await OwnServer(t, root);
    const page = await NewPage(t);
    // The page at `//` is the page at `/`.
    await page.goto(own.url + '/');
    await Idle(page);
    assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.ready).scope), own.url);
    await page.goto(own.url + 'sub/');
    await Idle(page);
    // Once the copy under sub/ has its own worker, and the one at the top too.
    const scopes = await page.evaluate(async () => {
      for (let tries = 0; tries < 500; tries++) {
        const registration = await navigator.serviceWorker.getRegistration();
        if (registration.scope === location.href && registration.active?.state === 'activated') {
          return (await navigator.serviceWorker.getRegistrations()).map((r) => r.scope).sort();
        }
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      return null;
    });
    assert.deepEqual(scopes, [own.url, own.url + 'sub/']);
    assert.equal((await page.evaluate(() => caches.keys())).length, 2);
    // Without the network each starts its own build.
    own.offline(true);
    await page.goto(own.url);
    await Idle(page);
    assert.match(await ConsoleText(page), /16 lines\. .*\[N\] \?$/);
    await page.goto(own.url + 'sub/');
    await Idle(page);
    assert.ok((await ConsoleText(page)).includes(ChangedQuestion));
  });

  test('a change of the worker alone is a build of its own, and its failed install leaves the running build whole', async (t) => {
    const first = await CopyOfBuild(), worker = await CopyOfBuild({ worker: 'the worker changed' });
    const own = await OwnServer(t, first);
    const page = await NewPage(t);
    await page.goto(own.url);
    await Idle(page);
    const kept = await Kept(page), entries = await Entries(page);
    await page.reload();
    await Idle(page);
    own.serve(worker);
    own.refuse(['ZYLK3.html']);
    assert.equal(await Updated(page), 'redundant');
    assert.deepEqual(await page.evaluate(() => caches.keys()), kept);
    assert.equal(await Entries(page), entries);
    own.offline(true);
    await page.reload();
    await Idle(page);
    assert.match(await ConsoleText(page), /\[N\] \?$/);
  });
});
