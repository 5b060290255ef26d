// The screen's text input: an input over the screen, out of sight, that holds the
// keys' focus. A phone's on-screen keyboard opens on it, and an input method's, a
// dictation's or a phone keyboard's text arrives on it as input events rather than keys:
// the text is typed as the paste types it, and Backspace and Enter sent as input give
// the real keys' pairs. A key that the key path reads is kept from it (keys.js), so each
// character is typed once.
const $ = (id) => document.getElementById(id);

// Never empty, so that Backspace on a field that looks empty still arrives; and kept
// selected, so that the field has no caret: a caret blinks, seen or not, and WebKit
// drew the page again at every blink (4% of a core while the page waited), and woke
// for frames at each even where the caret lay out of sight.
const Sentinel = ' ';

function SelectSentinel(input) {
  input.setSelectionRange(0, Sentinel.length);
}

// The keys back to the screen, after a control of the page had them: to its input
// itself, where a phone keyboard's text arrives (a browser need not hand the focus of
// the screen's own box on to it).
export function KeysToScreen() {
  const input = $('typing');
  input.focus({ preventScroll: true });
  SelectSentinel(input);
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
    // A click or a tap in the field leaves a caret there: the sentinel is selected again.
    document.addEventListener('selectionchange', () => {
      if (document.activeElement === input && input.value === Sentinel && input.selectionStart === input.selectionEnd) {
        SelectSentinel(input);
      }
    });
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
  // taken from the field: what took the selected sentinel's place, or the sentinel gone.
  onInput(e) {
    if (Composing(e)) return;
    if (!this.taken) this.take(e.inputType, e.data ?? this.input.value);
    this.taken = false;
    this.clear();
  }

  clear() {
    this.input.value = Sentinel;
    SelectSentinel(this.input);
  }
}
