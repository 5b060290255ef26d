// Settings come from the page's address, in the words of the environment variables.
// Keys and the printer's file act on the folder's files (a key script can save over a
// document), and an address can come from anyone's link: the user says yes to them first.
export function SettingsFromAddress() {
  const address = new URLSearchParams(location.search);
  const env = {};
  if (address.has('adapter')) env.ZYLK3_ADAPTER = address.get('adapter');
  const acting = [['keys', 'keys typed before yours'], ['printer', 'prints go to']].filter(([name]) => address.has(name));
  const question = 'This address sets the editor up:\n\n' +
    acting.map(([name, what]) => `${what}: ${address.get(name)}`).join('\n') +
    '\n\nUse these settings? (Cancel starts without them.)';
  if (acting.length && confirm(question)) {
    for (const [name] of acting) env['ZYLK3_' + name.toUpperCase()] = address.get(name);
  }
  // lines=16 or 32 answers the page-size question, which EGA and VGA ask first.
  const lines = address.get('lines');
  const adapter = (env.ZYLK3_ADAPTER || 'vga').toLowerCase();
  if ((lines === '16' || lines === '32') && (adapter === 'ega' || adapter === 'vga')) {
    env.ZYLK3_KEYS = (lines === '32' ? 'y' : 'n') + (env.ZYLK3_KEYS || '');
  }
  return env;
}
