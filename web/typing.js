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

// A composition's own events: its text is typed once it is committed.
const Composing = (e) => e.isComposing || e.inputType.endsWith('CompositionText') || e.inputType === 'insertFromComposition';

export class Typing {
  taken = false; // the input event to come brings what its beforeinput brought

  constructor(keys) {
    const input = (this.input = $('typing'));
    this.keys = keys;
    this.clear();
    input.addEventListener('beforeinput', (e) => this.onBeforeInput(e));
    input.addEventListener('compositionend', (e) => {
      this.keys.typeText(e.data);
      this.clear();
    });
    input.addEventListener('input', (e) => this.onInput(e));
    // The screen's own focus, and a tap on it, go to the input (a tap opens a phone's
    // keyboard).
    $('monitor').addEventListener('focus', KeysToScreen);
    $('monitor').addEventListener('click', (e) => e.target.closest('button, a') || KeysToScreen());
    KeysToScreen();
  }

  // What an input brings: a key of its own (Backspace, Enter), or text.
  take(inputType, text) {
    const key = KeyOfInput[inputType];
    if (key) this.keys.pressKey(key);
    else if (inputType.startsWith('insert')) this.keys.typeText(text);
  }

  // Taken here, and kept from the field. A browser that changes the field all the same
  // (the event not cancelable) sends the input next, which brings nothing more.
  onBeforeInput(e) {
    if (Composing(e)) return;
    e.preventDefault();
    this.taken = !e.cancelable;
    this.take(e.inputType, e.data ?? (e.dataTransfer && e.dataTransfer.getData('text/plain')));
  }

  // Input with no beforeinput before it (some browsers' own editing sends none) is
  // taken from the field: what came after the sentinel, or the sentinel gone.
  onInput(e) {
    if (Composing(e)) return;
    if (!this.taken) this.take(e.inputType, e.data ?? this.input.value.slice(Sentinel.length));
    this.taken = false;
    this.clear();
  }

  clear() {
    this.input.value = Sentinel;
    this.input.setSelectionRange(Sentinel.length, Sentinel.length);
  }
}
