// The end of the run: the page keeps its last screen, says how the run ended, with what
// the program wrote meanwhile, and offers to start again; the files stay.
const $ = (id) => document.getElementById(id);

// `code` is the program's exit code, or null when it stopped with a fault of its own;
// `monitor` holds what it wrote on the console, `messages` its lines on standard error.
export function ShowEnd(code, monitor, messages) {
  // A run-time error stop says its number on the screen; 1 and 2 are otherwise the
  // start-up's own aborts, as the exit codes of the desktop's program.
  const stopped = /Runtime error \d+/.test(monitor.output);
  let how = `The program stopped with run-time error ${code}.`;
  if (code === null) how = 'The program stopped with a fault of its own.';
  else if (code === 0) how = 'The program has ended.';
  else if (code === 255) how = 'The program was ended by Ctrl+Break.';
  else if (code === 1 && !stopped) how = 'The program could not start.';
  else if (code === 2 && !stopped) how = 'The program did not start: its key script is wrong.';
  const lines = monitor.graphicsText.split(/\r?\n/).filter((line) => line.trim());
  $('end-text').textContent = how + ' Your files are kept.';
  $('end-messages').textContent = lines.concat(messages).join('\n');
  $('restart').onclick = () => location.reload();
  $('ended').hidden = false;
  $('restart').focus();
}
