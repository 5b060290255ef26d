// The native programs beside the browser edition: zylk3 run headless with the same keys
// (its screen, its files, its bells) and zylk3tool. ZYLK3_NATIVE is the native zylk3, its
// font and zylk3tool beside it.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after } from 'node:test';

export const Native = process.env.ZYLK3_NATIVE;
const Tool = join(dirname(Native), 'zylk3tool');

const scratch = [];
after(() => Promise.all(scratch.map((dir) => rm(dir, { recursive: true, force: true }))));

// A folder of the test's own, gone when the tests end.
export async function Scratch(name = 'zylk3-web-') {
  const dir = await mkdtemp(join(tmpdir(), name));
  scratch.push(dir);
  return dir;
}

// The native program, headless, in a folder of its own holding `files`: what it left
// there, and its screen when the script ran out. `links` are names that lead elsewhere.
export async function RunNative(keys, { adapter = 'vga', files = {}, links = {}, ends = 124 } = {}) {
  const dir = await Scratch();
  for (const [name, bytes] of Object.entries(files)) await writeFile(join(dir, name), bytes);
  for (const [name, target] of Object.entries(links)) await symlink(target, join(dir, name));
  const env = { PATH: dirname(Native), HOME: dir, ZYLK3_VIDEO: 'headless', ZYLK3_ADAPTER: adapter,
    ZYLK3_KEYS: keys, ZYLK3_SNAPSHOT: join(dir, 'screen.png') };
  const [code, stdout] = await new Promise((resolve) => {
    execFile(Native, [], { cwd: dir, env, encoding: 'latin1' }, (error, out) => resolve([error ? error.code : 0, out]));
  });
  assert.equal(code, ends, `the native run of ${keys} ends with ${ends}`);
  return { dir, path: (name) => join(dir, name), read: (name) => readFile(join(dir, name)),
    screen: await readFile(join(dir, 'screen.png')), bells: stdout.split('\x07').length - 1 };
}

// zylk3tool run in `dir`: its exit code, output and messages (without its own name).
export const RunTool = (dir, ...args) => new Promise((resolve) => execFile(Tool, args,
  { cwd: dir, encoding: 'buffer' }, (error, stdout, stderr) => resolve({ code: error ? error.code : 0, stdout,
    messages: stderr.toString().replace(/^zylk3tool: (from-text: )?/gm, '').trim() })));

// A document as the Unicode text that to-text writes.
export async function ToText(path) {
  const { code, stdout, messages } = await RunTool(dirname(path), 'to-text', path, '-o', '-');
  assert.equal(code, 0, messages);
  return stdout.toString();
}
