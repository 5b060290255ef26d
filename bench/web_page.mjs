// The browser edition's figures: the page's size gzipped, the time from the page
// request to the first question on the text screen (at a first visit, and at the next,
// from the service worker's cache, each file checked), and how long a typed key takes
// to reach the canvas (median of RUNS loads in headless Chromium, from 127.0.0.1); then
// what the page costs while it waits, against a page that only echoes keys
// (bench/echo/): the processor time of all the browser's processes at the question
// (while its text cursor blinks, and after) and at the editing screen, and the
// renderers' own memory (anonymous, resident) after 60 keys.
//   node bench/web_page.mjs [BUILD_WEB]   (make web first)
import { readdir, readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

import { StartPageServer } from '../tests/web/page_server.mjs';

const folder = process.argv[2] || 'build-web';
const Runs = 15;

// The page is index.html, page.css, the program and every script of the folder.
const scripts = (await readdir(folder)).filter((name) => name.endsWith('.js'));
let gzipped = 0;
for (const file of ['index.html', 'page.css', 'zylk3.wasm', ...scripts]) {
  gzipped += gzipSync(await readFile(join(folder, file)), { level: 9 }).length;
}
console.log(`page size gzipped: ${(gzipped / 1024).toFixed(1)} KiB`);

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await StartPageServer(folder);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: process.getuid() === 0 ? ['--no-sandbox'] : [] });
const question = [], kept = [], key = [];
for (let run = 0; run < Runs; run++) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.zylk && zylk.firstQuestionAt > 0);
  question.push(await page.evaluate(() => zylk.firstQuestionAt));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction(() => window.zylk && zylk.firstQuestionAt > 0);
  kept.push(await page.evaluate(() => zylk.firstQuestionAt));
  await page.keyboard.press('n');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => zylk.idle() && !document.getElementById('display').hidden);
  key.push(await page.evaluate(async () => {
    const screen = document.getElementById('screen').getContext('2d');
    const before = screen.getImageData(0, 0, 20, 20).data.join();
    const start = performance.now();
    document.dispatchEvent(new KeyboardEvent('keydown', { code: 'KeyA', key: 'a', bubbles: true }));
    while (screen.getImageData(0, 0, 20, 20).data.join() === before) await new Promise(requestAnimationFrame);
    return performance.now() - start;
  }));
  await context.close();
}
console.log(`first question on screen: ${median(question).toFixed(0)} ms after the request (median of ${Runs})`);
console.log(`first question on screen at the next visit: ${median(kept).toFixed(0)} ms after the request (median of ${Runs})`);
console.log(`typed key on the canvas: ${median(key).toFixed(1)} ms (median of ${Runs})`);
await browser.close();

// Each page in a browser of its own, alone in it, at a second visit (the first also
// fetches and checks the page's files for its service worker); the idle figures are
// medians of IdleRuns.
const IdleRuns = 7;
const echo = await StartPageServer(fileURLToPath(new URL('echo/', import.meta.url)));

async function Costs(url, toQuestion, toEditing) {
  const alone = await chromium.launch({ executablePath: '/usr/bin/chromium', args: process.getuid() === 0 ? ['--no-sandbox'] : [] });
  const cdp = await alone.newBrowserCDPSession();
  const processes = async () => (await cdp.send('SystemInfo.getProcessInfo')).processInfo;
  // Processor seconds of every thread of the browser's processes, from the scheduler's
  // own count in nanoseconds (the processes' CPU time comes in ticks of 10 ms).
  const threadsTime = async (id) => {
    const threads = await readdir(`/proc/${id}/task`).catch(() => []);
    const times = await Promise.all(threads.map((t) => readFile(`/proc/${id}/task/${t}/schedstat`, 'utf8').catch(() => '0')));
    return times.reduce((sum, line) => sum + Number(line.split(' ')[0]) / 1e9, 0);
  };
  const cpu = async () => {
    const times = await Promise.all((await processes()).map((p) => threadsTime(p.id)));
    return times.reduce((sum, t) => sum + t, 0);
  };
  // Processor time a second of `seconds` of waiting, after `settle` seconds, as a share
  // of one core.
  const idle = async (settle, seconds) => {
    await new Promise((resolve) => setTimeout(resolve, settle * 1000));
    const before = await cpu();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    return ((await cpu()) - before) / seconds;
  };
  const page = await alone.newPage();
  await page.goto(url);
  await toQuestion(page);
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && navigator.serviceWorker.ready));
  await page.reload();
  await toQuestion(page);
  // The text cursor blinks for the first 5 s after the question is written.
  const blinking = await idle(0.5, 4);
  const atQuestion = await idle(1.5, 6);
  await toEditing(page);
  const atEditing = await idle(1, 6);
  for (let n = 0; n < 60; n++) await page.keyboard.press('KeyA');
  await toEditing(page);
  const renderers = async () => {
    let bytes = 0;
    for (const { type, id } of await processes()) {
      if (type !== 'renderer') continue;
      const status = await readFile(`/proc/${id}/status`, 'utf8').catch(() => '');
      bytes += Number((status.match(/^RssAnon:\s+(\d+)/m) || [0, 0])[1]) * 1024;
    }
    return bytes;
  };
  const memory = await renderers();
  // What of it was garbage.
  await (await page.context().newCDPSession(page)).send('HeapProfiler.collectGarbage');
  const collected = await renderers();
  await alone.close();
  return { blinking, atQuestion, atEditing, memory, collected };
}

const figures = { page: [], echo: [] };
for (let run = 0; run < IdleRuns; run++) {
  figures.page.push(await Costs(server.url,
    (page) => page.waitForFunction(() => window.zylk && zylk.firstQuestionAt > 0 && zylk.idle()),
    async (page) => {
      if (await page.isHidden('#display')) await page.keyboard.press('n');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => zylk.idle() && !document.getElementById('display').hidden);
    }));
  figures.echo.push(await Costs(echo.url, async () => {},
    (page) => page.keyboard.press('KeyA')));
}
const Median = (list, what) => median(list.map((f) => f[what]));
for (const [what, label, unit, scale] of [['blinking', 'processor at the question while its cursor blinks', '% of a core', 100],
  ['atQuestion', 'processor while waiting at the question', '% of a core', 100],
  ['atEditing', 'processor while waiting at the editing screen', '% of a core', 100],
  ['memory', 'renderer memory after 60 keys', ' MiB', 1 / 1048576],
  ['collected', 'renderer memory after 60 keys and a forced garbage collection', ' MiB', 1 / 1048576]]) {
  const ours = Median(figures.page, what), theirs = Median(figures.echo, what);
  console.log(`${label}: ${(ours * scale).toFixed(2)}${unit}, the echo page's ${(theirs * scale).toFixed(2)}${unit}` +
    ` (${(ours / theirs).toFixed(2)} times; median of ${IdleRuns})`);
}
await echo.close();
await server.close();
