// A virtual X display of the tests' own, for the engines that draw into a real window
// (WebKitGTK always, Firefox for keys that come through a keyboard layout), its keyboard
// laid out as `layout` (a US keyboard, or a Russian one, where each Cyrillic letter is on
// the key a ЙЦУКЕН typist presses for it). Xvfb picks a free display and names it once
// it is ready.
import { execFile, spawn } from 'node:child_process';

export async function StartXDisplay(layout = 'us') {
  const server = spawn('Xvfb', ['-displayfd', '3', '-noreset', '-nolisten', 'tcp', '-screen', '0', '1600x1200x24'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let said = '', errors = '';
  server.stderr.on('data', (data) => { errors += data; });
  const number = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`Xvfb did not start: ${errors}`)), 10000);
    server.stdio[3].on('data', (data) => {
      said += data;
      if (!said.includes('\n')) return;
      clearTimeout(timer);
      resolve(said.trim());
    });
    server.on('exit', () => reject(new Error(`Xvfb ended: ${errors}`)));
  });
  const name = `:${number}`;
  // xdotool reads window titles and its text in the locale's encoding, and a fresh system
  // has no locale set.
  const run = (program, args) => new Promise((resolve, reject) => execFile(program, args,
    { env: { ...process.env, DISPLAY: name, LC_ALL: 'C.UTF-8' }, timeout: 10000 },
    (error, stdout) => (error ? reject(new Error(`${program} ${args.join(' ')}: ${error.message}`)) : resolve(stdout))));
  await run('setxkbmap', ['-layout', layout]);
  return {
    name,
    run,
    stop: () => new Promise((resolve) => {
      if (server.exitCode !== null) return resolve();
      server.once('exit', resolve);
      server.kill();
    }),
  };
}
