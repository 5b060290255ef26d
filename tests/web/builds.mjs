// Builds of the page beside build-web/, for the tests of its offline copy: a copy of the
// build, or one with its style, its first question or its service worker's source
// changed and its service worker made again as the build makes it; and a server of a
// test's own for one.
import { execFile } from 'node:child_process';
import { appendFile, copyFile, cp, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { WebBuild } from './browser.mjs';
import { Scratch } from './native.mjs';
import { StartPageServer } from './page_server.mjs';

const Sources = new URL('../../web/', import.meta.url).pathname;
const Question = 'Default page size is 16 lines.';
export const ChangedQuestion = 'Default page size is 16 LINES.';

// `css`: a comment added to page.css; `question`: the first question changed inside
// the program; `worker`: a comment added to the worker's source.
export async function CopyOfBuild({ css, question, worker } = {}) {
  const dir = await Scratch('zylk3-build-');
  await cp(WebBuild, dir, { recursive: true, filter: (path) => !/CMakeFiles|[/\\](src|tools|web)$/.test(path) });
  if (!css && !question && !worker) return dir;
  if (css) await appendFile(join(dir, 'page.css'), `/* ${css} */\n`);
  if (question) {
    const program = await readFile(join(dir, 'zylk3.wasm'));
    const at = program.indexOf(Question);
    if (at < 0) throw new Error('the first question is not in zylk3.wasm');
    program.write(ChangedQuestion, at);
    await writeFile(join(dir, 'zylk3.wasm'), program);
  }
  const maker = await Scratch('zylk3-worker-');
  for (const file of ['service_worker.cmake', 'page_files.cmake', 'service_worker.js.in']) {
    await copyFile(join(Sources, file), join(maker, file));
  }
  if (worker) await appendFile(join(maker, 'service_worker.js.in'), `// ${worker}\n`);
  await new Promise((resolve, reject) => execFile('cmake', [`-DFOLDER=${dir}`, '-P', join(maker, 'service_worker.cmake')],
    (error) => (error ? reject(error) : resolve())));
  return dir;
}

// A server of the test's own for `folder`, stopped when the test ends.
export async function OwnServer(t, folder) {
  const server = await StartPageServer(folder);
  t.after(() => server.close());
  return server;
}
