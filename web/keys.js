// The keyboard: the browser's key events packed as the program's key table reads them
// (keyboard_web.h), queued until the program takes them.

import { KeyBits, KeyPositions } from './key_bits.js';

// The key's character goes in the packed event when it is plain ASCII; any other one
// character rides as the event's text (page.h, PageTakeText).
function PackKey(e, release) {
  const position = KeyPositions[e.code];
  if (position === undefined) return -1;
  const c = e.key.length === 1 ? e.key.charCodeAt(0) : 0;
  let packed = position | ((c >= 32 && c < 127 ? c : 0) << 8);
  if (!release && !(c >= 32 && c < 127) && [...e.key].length === 1) packed |= KeyBits.Text;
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

// Outside full screen the browser keeps Tab and Shift+Tab (to go through the page's
// controls), its zoom and the Ctrl+letters the editor does not read: of those only a
// name's entry reads Ctrl+H (as Backspace) and Ctrl+M (as Enter).
function LeftToBrowser(e) {
  if (document.fullscreenElement || e.altKey) return false;
  if (e.code === 'Tab') return !e.ctrlKey;
  if (!e.ctrlKey) return false;
  return ['Equal', 'Minus', 'Digit0'].includes(e.code) || (/^Key[A-Z]$/.test(e.code) && e.code !== 'KeyH' && e.code !== 'KeyM');
}

// `host` gives what a key needs besides the queue: F11's full screen, the sound that
// the browser lets start only on a key, and what the page does on each wait for a key.
export class Keys {
  keys = [];
  texts = []; // the text of each queued event with the Text bit, in order
  takenText = '';
  wake = null; // the program's wait for a key, while it waits
  forKey = false; // that wait is for a key, not a look between two steps of its work
  running = true;

  constructor(host) {
    this.host = host;
    document.addEventListener('keydown', (e) => this.onKey(e, false));
    document.addEventListener('keyup', (e) => this.onKey(e, true));
  }

  onKey(e, release) {
    if (!this.running || e.metaKey || (e.target.closest && e.target.closest('button, input, a, label') && e.target.id !== 'typing')) return;
    // A key that an input method is composing with is its own (typing.js takes the text).
    if (e.isComposing || e.keyCode === 229 || LeftToBrowser(e)) return;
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
    this.queue(packed, e.key);
  }

  queue(packed, text) {
    this.keys.push(packed);
    if (packed & KeyBits.Text) this.texts.push(text);
    this.wakeUp();
  }

  // A key of the page's own, by its position, with Shift or not: a phone keyboard's
  // Backspace and Enter (sent as input with no key event) and the touch key bar's keys.
  // Its release, as any key's but Alt's, has nothing for the program.
  pressKey(code, shift) {
    if (!this.running) return;
    this.host.startAudio();
    this.queue(KeyPositions[code] | (shift ? KeyBits.Shift : 0));
  }

  // Text with no key (an input method's, a phone keyboard's): the program types it as
  // its paste does.
  typeText(text) {
    if (this.running && text) this.queue(KeyBits.Text, text);
  }

  waitForKeys(timeoutMs, wake) {
    this.host.onWait();
    if (this.keys.length) return wake();
    this.wake = wake;
    this.forKey = timeoutMs < 0;
    if (timeoutMs >= 0) setTimeout(() => this.wakeUp(), timeoutMs);
  }

  wakeUp() {
    const wake = this.wake;
    this.wake = null;
    if (wake) wake();
  }

  takeKey() {
    if (!this.keys.length) return -1;
    const packed = this.keys.shift();
    this.takenText = packed & KeyBits.Text ? this.texts.shift() : '';
    return packed;
  }

  // The text of the event just taken.
  takeText() {
    return this.takenText;
  }

  // Waiting for a key with none left to read: the key script (if any) has been typed.
  // A look for Ctrl+Break in the midst of a save or a retrieve is no such wait.
  idle() {
    return this.wake !== null && this.forKey && this.keys.length === 0;
  }
}
