// What a large folder costs the page: with 11,000 files of 1 KB and with an empty
// folder, in the same run (headless Chromium, from 127.0.0.1), the median time of 200
// typed keys from the key sent through the DevTools protocol to the program's next wait
// for a key (the browser answers for a key once it has drawn its frame: a key takes a
// frame unless the page makes it more); the time from a reload's request to the first
// question (the folder is read in before the program starts); and an F7 save's, from
// its Enter to the wait at "Saved" (the save stores the whole folder, twice). The
// reload and F7 are medians of RUNS runs.
//   node bench/web_folder.mjs [BUILD_WEB]   (make web first)
import { performance } from 'node:perf_hooks';
import { chromium } from 'playwright-core';

import { StartPageServer } from '../tests/web/page_server.mjs';

const folder = process.argv[2] || 'build-web';
const Runs = 5, Keys = 200, Files = 11000;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await StartPageServer(folder);
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: process.getuid() === 0 ? ['--no-sandbox'] : [] });

// In the page: each wait for a key counted, and a wait for the program to wait again
// with every key read.
function Counted() {
  const wait = Module.page.waitForKeys;
  window.waits = 0;
  Module.page.waitForKeys = (timeout, wake) => {
    const waiting = wait(timeout, wake);
    waits++;
    return waiting;
  };
  window.settled = (before) => new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => (waits > before && zylk.idle() ? resolve() : channel.port2.postMessage(0));
    channel.port2.postMessage(0);
  });
}

// A key pressed, and how long until the program waits again.
async function Press(page, key) {
  const before = await page.evaluate(() => waits);
  const start = performance.now();
  await page.keyboard.press(key);
  await page.evaluate((n) => settled(n), before);
  return performance.now() - start;
}

async function Run(files) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.zylk && zylk.idle());
  if (files) {
    await page.evaluate((count) => new Promise((resolve, reject) => {
      const bytes = new Uint8Array(1024).fill(65);
      for (let n = 0; n < count; n++) FS.writeFile(`/files/f${String(n).padStart(5, '0')}.zy`, bytes);
      FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }), files);
  }
  await page.reload();
  await page.waitForFunction(() => window.zylk && zylk.idle() && zylk.firstQuestionAt > 0);
  const reload = await page.evaluate(() => zylk.firstQuestionAt);
  await page.evaluate(Counted);
  await Press(page, 'n');
  await Press(page, 'Enter');
  const keys = [];
  for (let n = 0; n < Keys; n++) keys.push(await Press(page, n % 2 ? 'Backspace' : 'x'));
  for (const key of ['F7', 'n', ...'saved.zy']) await Press(page, key);
  const save = await Press(page, 'Enter');
  await context.close();
  return { keys, reload, save };
}

const figures = { 0: [], [Files]: [] };
for (let run = 0; run < Runs; run++) {
  for (const files of [0, Files]) figures[files].push(await Run(files));
}
const empty = figures[0], full = figures[Files];
const keyMedian = (list) => median(list.flatMap((f) => f.keys));
const Median = (list, what) => median(list.map((f) => f[what]));
console.log(`typed key to the next wait: ${keyMedian(full).toFixed(2)} ms with ${Files} files, ${keyMedian(empty).toFixed(2)} ms` +
  ` with none (${(keyMedian(full) / keyMedian(empty)).toFixed(2)} times; median of ${Keys * Runs} keys)`);
for (const [what, label] of [['reload', 'reload to the first question'], ['save', 'F7 from its Enter to "Saved"']]) {
  console.log(`${label}: ${Median(full, what).toFixed(0)} ms with ${Files} files, ${Median(empty, what).toFixed(0)} ms with none` +
    ` (median of ${Runs})`);
}
await browser.close();
await server.close();
