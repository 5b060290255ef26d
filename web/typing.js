// The screen's text input: an input over the screen, out of sight, that holds the
// keys' focus. A phone's on-screen keyboard opens on it, and an input method's, a
// dictation's or a phone keyboard's text arrives on it as input events rather than keys:
// the text is typed as the paste types it, and Backspace and Enter sent as input give
// the real keys' pairs. A key that the key path reads is kept from it (keys.js), so each
// character is typed once.
const $ = (id) => document.getElementById(id);

// Never empty, so that Backspace on a field that looks empty still arrives.
const Sentinel = ' ';

// The keys back to the screen, after a control of the page had them: to its input
// itself, where a phone keyboard's text arrives (a browser need not hand the focus of
// the screen's own box on to it).
export function KeysToScreen() {
  $('typing').focus({ preventScroll: true });
}

const KeyOfInput = {
  deleteContentBackward: 'Backspace',
  insertLineBreak: 'Enter',
  insertParagraph: 'Enter',
};

export class Typing {
  constructor(keys) {
    const input = (this.input = $('typing'));
    this.keys = keys;
    this.clear();
    input.addEventListener('beforeinput', (e) => this.onBeforeInput(e));
    // A composition's text is typed whole once it is committed.
    input.addEventListener('compositionend', (e) => {
      this.keys.typeText(e.data);
      this.clear();
    });
    input.addEventListener('input', (e) => e.isComposing || this.clear());
    // The screen's own focus, and a tap on it, go to the input (a tap opens a phone's
    // keyboard).
    $('monitor').addEventListener('focus', KeysToScreen);
    $('monitor').addEventListener('click', (e) => e.target.closest('button, a') || KeysToScreen());
    KeysToScreen();
  }

  onBeforeInput(e) {
    if (e.isComposing || e.inputType.endsWith('CompositionText') || e.inputType === 'insertFromComposition') return;
    e.preventDefault();
    const key = KeyOfInput[e.inputType];
    if (key) this.keys.pressKey(key);
    else if (e.inputType.startsWith('insert')) this.keys.typeText(e.data ?? (e.dataTransfer && e.dataTransfer.getData('text/plain')));
  }

  clear() {
    this.input.value = Sentinel;
    this.input.setSelectionRange(Sentinel.length, Sentinel.length);
  }
}
