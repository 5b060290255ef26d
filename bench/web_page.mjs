// The browser edition's figures: the page's size gzipped, the time from the page
// request to the first question on the text screen, and how long a typed key takes to
// reach the canvas (median of RUNS loads in headless Chromium, from 127.0.0.1); then
// what the page costs while it waits, against a page that only echoes keys
// (bench/echo/): the processor time of all the browser's processes at the question and
// at the editing screen, and the renderer's own memory (anonymous, resident) after 60
// keys.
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
const question = [], key = [];
for (let run = 0; run < Runs; run++) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.zylk && zylk.firstQuestionAt > 0);
  question.push(await page.evaluate(() => zylk.firstQuestionAt));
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
console.log(`typed key on the canvas: ${median(key).toFixed(1)} ms (median of ${Runs})`);
await browser.close();

// Each page in a browser of its own, alone in it; the idle figures are medians of
// IdleRuns, each over IdleSeconds.
const IdleRuns = 7, IdleSeconds = 6;
const echo = await StartPageServer(fileURLToPath(new URL('echo/', import.meta.url)));

async function Costs(url, toQuestion, toEditing) {
  const alone = await chromium.launch({ executablePath: '/usr/bin/chromium', args: process.getuid() === 0 ? ['--no-sandbox'] : [] });
  const cdp = await alone.newBrowserCDPSession();
  const processes = async () => (await cdp.send('SystemInfo.getProcessInfo')).processInfo;
  const cpu = async () => (await processes()).reduce((sum, p) => sum + p.cpuTime, 0);
  // Processor time a second of waiting, as a share of one core.
  const idle = async () => {
    // What the last step set going has settled.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const before = await cpu();
    await new Promise((resolve) => setTimeout(resolve, IdleSeconds * 1000));
    return ((await cpu()) - before) / IdleSeconds;
  };
  // A second visit: the first also fetches and checks the page's files for its service
  // worker.
  const page = await alone.newPage();
  await page.goto(url);
  await toQuestion(page);
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && navigator.serviceWorker.ready));
  await page.reload();
  await toQuestion(page);
  const atQuestion = await idle();
  await toEditing(page);
  const atEditing = await idle();
  for (let n = 0; n < 60; n++) await page.keyboard.press('KeyA');
  await toEditing(page);
  let memory = 0;
  for (const { type, id } of await processes()) {
    if (type !== 'renderer') continue;
    const status = await readFile(`/proc/${id}/status`, 'utf8').catch(() => '');
    memory += Number((status.match(/^RssAnon:\s+(\d+)/m) || [0, 0])[1]) * 1024;
  }
  await alone.close();
  return { atQuestion, atEditing, memory };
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
for (const [what, label, unit, scale] of [['atQuestion', 'processor while waiting at the question', '% of a core', 100],
  ['atEditing', 'processor while waiting at the editing screen', '% of a core', 100],
  ['memory', 'renderer memory after 60 keys', ' MiB', 1 / 1048576]]) {
  const ours = Median(figures.page, what), theirs = Median(figures.echo, what);
  console.log(`${label}: ${(ours * scale).toFixed(2)}${unit}, the echo page's ${(theirs * scale).toFixed(2)}${unit}` +
    ` (${(ours / theirs).toFixed(2)} times; median of ${IdleRuns})`);
}
await echo.close();
await server.close();
