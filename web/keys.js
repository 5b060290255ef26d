// The keyboard: the browser's key events packed as the program's key table reads them
// (keyboard_web.h), queued until the program takes them.

// The DOM's key positions, as the USB usage numbers of the program's key table.
const KeyPositions = (() => {
  const table = {
    Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
    BracketLeft: 47, BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53,
    Comma: 54, Period: 55, Slash: 56, CapsLock: 57, ScrollLock: 71, Pause: 72, Insert: 73,
    Home: 74, PageUp: 75, Delete: 76, End: 77, PageDown: 78, ArrowRight: 79, ArrowLeft: 80,
    ArrowDown: 81, ArrowUp: 82, NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85,
    NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88, Numpad0: 98, NumpadDecimal: 99,
    ControlLeft: 224, ShiftLeft: 225, AltLeft: 226, MetaLeft: 227, ControlRight: 228,
    ShiftRight: 229, AltRight: 230, MetaRight: 231,
  };
  for (let i = 0; i < 26; i++) table['Key' + String.fromCharCode(65 + i)] = 4 + i;
  for (let i = 1; i <= 9; i++) table['Digit' + i] = 29 + i;
  table.Digit0 = 39;
  for (let i = 1; i <= 12; i++) table['F' + i] = 57 + i;
  for (let i = 1; i <= 9; i++) table['Numpad' + i] = 88 + i;
  return table;
})();

// What keyboard_web.h unpacks.
const KeyBits = { Shift: 1 << 16, Ctrl: 1 << 17, Alt: 1 << 18, NumLock: 1 << 19, CapsLock: 1 << 20,
  AltGraph: 1 << 21, Repeat: 1 << 22, Release: 1 << 23 };

function PackKey(e, release) {
  const position = KeyPositions[e.code];
  if (position === undefined) return -1;
  const c = e.key.length === 1 ? e.key.charCodeAt(0) : 0;
  let packed = position | ((c >= 32 && c < 127 ? c : 0) << 8);
  if (e.shiftKey) packed |= KeyBits.Shift;
  if (e.ctrlKey) packed |= KeyBits.Ctrl;
  if (e.altKey) packed |= KeyBits.Alt;
  if (e.getModifierState('NumLock')) packed |= KeyBits.NumLock;
  if (e.getModifierState('CapsLock')) packed |= KeyBits.CapsLock;
  if (e.getModifierState('AltGraph')) packed |= KeyBits.AltGraph;
  if (e.repeat) packed |= KeyBits.Repeat;
  if (release) packed |= KeyBits.Release;
  return packed;
}

// `host` gives what a key needs besides the queue: F11's full screen, the sound that
// the browser lets start only on a key, and what the page does on each wait for a key.
export class Keys {
  keys = [];
  wake = null; // the program's wait for a key, while it waits
  running = true;

  constructor(host) {
    this.host = host;
    document.addEventListener('keydown', (e) => this.onKey(e, false));
    document.addEventListener('keyup', (e) => this.onKey(e, true));
  }

  onKey(e, release) {
    if (!this.running || e.metaKey || (e.target.closest && e.target.closest('button, input, a, label'))) return;
    if (e.code === 'F11') {
      // The BIOS read never delivers F11: it is the monitor's.
      if (!release) this.host.toggleFullscreen();
      e.preventDefault();
      return;
    }
    const packed = PackKey(e, release);
    if (packed < 0) return;
    e.preventDefault();
    this.host.startAudio();
    // Only Alt's release matters: it ends a number typed on the keypad.
    if (release && e.code !== 'AltLeft' && e.code !== 'AltRight') return;
    this.keys.push(packed);
    this.wakeUp();
  }

  waitForKeys(timeoutMs, wake) {
    this.host.onWait();
    if (this.keys.length) return wake();
    this.wake = wake;
    if (timeoutMs >= 0) setTimeout(() => this.wakeUp(), timeoutMs);
  }

  wakeUp() {
    const wake = this.wake;
    this.wake = null;
    if (wake) wake();
  }

  takeKey() {
    return this.keys.length ? this.keys.shift() : -1;
  }

  // Waiting for a key with none left to read: the key script (if any) has been typed.
  idle() {
    return this.wake !== null && this.keys.length === 0;
  }
}
