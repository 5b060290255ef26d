// The browser edition's figures in each engine, through the browser tests' drivers: the
// page's size gzipped; the time from the page request to the first question on the text
// screen (at a first visit, and at the next, from the service worker's cache, each file
// checked), and how long a typed key takes to reach the canvas (median of RUNS loads, from
// 127.0.0.1); then what the page costs while it waits, against a page that only echoes
// keys (bench/echo/): the processor time of every thread of all the browser's
// processes (its driver and display too) at the question (while its text cursor blinks,
// and after) and at the editing screen, and the renderers' own memory (anonymous,
// resident) after 60 keys.
//   node bench/web_page.mjs [BUILD_WEB [ENGINE...]]   (make web first; engines: chromium
//   firefox webkit, all by default)
import { readdir, readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { StartPageServer } from '../tests/web/page_server.mjs';

const folder = process.argv[2] || 'build-web';
const engines = process.argv.length > 3 ? process.argv.slice(3) : ['chromium', 'firefox', 'webkit'];
const Runs = 15, IdleRuns = 7;
// The renderers of each engine, by their command line: what runs the pages.
const Renderers = { chromium: /--type=renderer/, firefox: /-contentproc.* tab$/, webkit: /WebKitWebProcess/ };

// The page is index.html, page.css, the program and every script of the folder.
const scripts = (await readdir(folder)).filter((name) => name.endsWith('.js'));
let gzipped = 0;
for (const file of ['index.html', 'page.css', 'zylk3.wasm', ...scripts]) {
  gzipped += gzipSync(await readFile(join(folder, file)), { level: 9 }).length;
}
console.log(`page size gzipped: ${(gzipped / 1024).toFixed(1)} KiB`);

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const Sleep = (seconds) => new Promise((resolve) => setTimeout(resolve, seconds * 1000));
const server = await StartPageServer(folder);
const echo = await StartPageServer(fileURLToPath(new URL('echo/', import.meta.url)));

// Every process started from this one, however deep: the browser's, its driver's and
// its display's, each with its command line.
async function Processes() {
  const children = new Map();
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = await readFile(`/proc/${name}/stat`, 'utf8').catch(() => null);
    if (!stat) continue;
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
  }
  const found = [], next = [process.pid];
  while (next.length) {
    for (const id of children.get(next.pop()) || []) {
      const line = await readFile(`/proc/${id}/cmdline`, 'utf8').catch(() => '');
      found.push({ id, line: line.split('\0').join(' ').trim() });
      next.push(id);
    }
  }
  return found;
}

// Processor seconds of each thread of those processes, from the scheduler's own count in
// nanoseconds (the processes' CPU time comes in ticks of 10 ms).
async function ThreadTimes() {
  const times = new Map();
  for (const { id } of await Processes()) {
    for (const thread of await readdir(`/proc/${id}/task`).catch(() => [])) {
      const line = await readFile(`/proc/${id}/task/${thread}/schedstat`, 'utf8').catch(() => null);
      if (line) times.set(`${id}/${thread}`, Number(line.split(' ')[0]) / 1e9);
    }
  }
  return times;
}

// Processor time a second of the `seconds` from `from` (in ms since the epoch), as a
// share of one core: of the threads there at both ends (a page closed before is still
// going away).
async function Idle(from, seconds) {
  await Sleep(Math.max(0, from - Date.now()) / 1000);
  const before = await ThreadTimes();
  await Sleep(seconds);
  let spent = 0;
  for (const [thread, time] of await ThreadTimes()) if (before.has(thread)) spent += time - before.get(thread);
  return spent / seconds;
}

async function RendererMemory(engine) {
  let bytes = 0;
  for (const { id, line } of await Processes()) {
    if (!Renderers[engine].test(line)) continue;
    const status = await readFile(`/proc/${id}/status`, 'utf8').catch(() => '');
    bytes += Number((status.match(/^RssAnon:\s+(\d+)/m) || [0, 0])[1]) * 1024;
  }
  return bytes;
}

const Ready = (page) => page.waitFor(() => window.zylk && zylk.firstQuestionAt > 0 && zylk.idle(), null, 20000);
async function ToEditing(page) {
  if (await page.evaluate(() => document.getElementById('display').hidden)) await page.press('n');
  await page.press('Enter');
  await page.waitFor(() => zylk.idle() && !document.getElementById('display').hidden, null, 20000);
}

async function Loads(engine, Launch) {
  const browser = await Launch();
  const question = [], kept = [], key = [];
  for (let run = 0; run < Runs; run++) {
    const page = await browser.open();
    await page.goto(server.url);
    await Ready(page);
    question.push(await page.evaluate(() => zylk.firstQuestionAt));
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.reload();
    await Ready(page);
    kept.push(await page.evaluate(() => zylk.firstQuestionAt));
    await ToEditing(page);
    key.push(await page.evaluate(async () => {
      const screen = document.getElementById('screen').getContext('2d');
      const before = screen.getImageData(0, 0, 20, 20).data.join();
      const start = performance.now();
      document.dispatchEvent(new KeyboardEvent('keydown', { code: 'KeyA', key: 'a', bubbles: true }));
      while (screen.getImageData(0, 0, 20, 20).data.join() === before) await new Promise(requestAnimationFrame);
      return performance.now() - start;
    }));
    await page.close();
  }
  await browser.close();
  console.log(`${engine}: first question on screen: ${median(question).toFixed(0)} ms after the request (median of ${Runs})`);
  console.log(`${engine}: first question on screen at the next visit: ${median(kept).toFixed(0)} ms after the request (median of ${Runs})`);
  console.log(`${engine}: typed key on the canvas: ${median(key).toFixed(1)} ms (median of ${Runs})`);
}

// A page alone in a browser of its own, at a second visit (the first also fetches and
// checks the page's files for its service worker). Each wait is measured at the same
// time after the browser's start for every page (a browser's own work in its first half
// minute comes and goes with that time), at rest: the editing screen 7 s after it
// opened (in its first seconds Chromium still tidies after the new canvases).
async function Costs(engine, Launch, url, toQuestion, toEditing) {
  const browser = await Launch();
  const started = Date.now(), at = (seconds) => started + seconds * 1000;
  const page = await browser.open();
  await page.goto(url);
  await toQuestion(page);
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && navigator.serviceWorker.ready));
  await page.reload();
  await toQuestion(page);
  // The text cursor blinks for the first 5 s after the question is written.
  const blinking = await Idle(at(3), 4);
  const atQuestion = await Idle(at(9), 6);
  await Sleep(Math.max(0, at(15) - Date.now()) / 1000);
  await toEditing(page);
  const atEditing = await Idle(at(22), 6);
  for (let n = 0; n < 60; n++) await page.press('a');
  await toEditing(page);
  const memory = await RendererMemory(engine);
  // What of it was garbage, where the engine's driver can collect it.
  let collected = null;
  if (page.chromium) {
    await (await page.chromium.context().newCDPSession(page.chromium)).send('HeapProfiler.collectGarbage');
    collected = await RendererMemory(engine);
  }
  await page.close();
  await browser.close();
  return { blinking, atQuestion, atEditing, memory, collected };
}

for (const engine of engines) {
  const { Launch } = await import(`../tests/web/drivers/${engine}.mjs`);
  await Loads(engine, Launch);
  const figures = { page: [], echo: [] };
  for (let run = 0; run < IdleRuns; run++) {
    figures.page.push(await Costs(engine, Launch, server.url, Ready, ToEditing));
    figures.echo.push(await Costs(engine, Launch, echo.url, async () => {}, (page) => page.press('a')));
  }
  const Median = (list, what) => median(list.map((f) => f[what]));
  for (const [what, label, unit, scale] of [['blinking', 'processor at the question while its cursor blinks', '% of a core', 100],
    ['atQuestion', 'processor while waiting at the question', '% of a core', 100],
    ['atEditing', 'processor while waiting at the editing screen', '% of a core', 100],
    ['memory', 'renderer memory after 60 keys', ' MiB', 1 / 1048576],
    ['collected', 'renderer memory after 60 keys and a forced garbage collection', ' MiB', 1 / 1048576]]) {
    if (figures.page[0][what] === null) {
      console.log(`${engine}: ${label}: not measured (its driver collects no garbage)`);
      continue;
    }
    const ours = Median(figures.page, what), theirs = Median(figures.echo, what);
    console.log(`${engine}: ${label}: ${(ours * scale).toFixed(2)}${unit}, the echo page's ${(theirs * scale).toFixed(2)}${unit}` +
      ` (${(ours / theirs).toFixed(2)} times; median of ${IdleRuns})`);
  }
}
await echo.close();
await server.close();
