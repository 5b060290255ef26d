// The browser edition's figures: the page's size gzipped, the time from the page
// request to the first question on the text screen, and how long a typed key takes to
// reach the canvas (median of RUNS loads in headless Chromium, from 127.0.0.1).
//   node bench/web_page.mjs [BUILD_WEB]   (make web first)
import { readdir, readFile } from 'node:fs/promises';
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
await server.close();
