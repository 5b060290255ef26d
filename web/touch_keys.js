// The touch key bar: the keys that a phone's keyboard lacks, as buttons, each typing as
// its real key does; and the keyboard chart on the screen, whose key a tap types. The
// bar shows at once where touch is the only pointer, elsewhere when "Keys" is pressed.
import { KeysToScreen } from './typing.js';

const $ = (id) => document.getElementById(id);

// Each button's label, its key's position (KeyboardEvent.code), Shift, and the key's
// name where the label is a sign.
const BarKeys = [
  ['Esc', 'Escape'], ['F1', 'F1'], ['F2', 'F2'], ['F3', 'F3'], ['F4', 'F4'], ['F5', 'F5'],
  ['F6', 'F6'], ['F7', 'F7'], ['F8', 'F8'], ['F9', 'F9'], ['F12', 'F12'], ['⇧F12', 'F12', true, 'Shift+F12'],
  ['Ins', 'Insert', false, 'Insert'], ['Del', 'Delete', false, 'Delete'], ['⌫', 'Backspace', false, 'Backspace'],
  ['↵', 'Enter', false, 'Enter'], ['Home', 'Home'], ['End', 'End'], ['PgUp', 'PageUp', false, 'Page Up'],
  ['PgDn', 'PageDown', false, 'Page Down'], ['←', 'ArrowLeft', false, 'Left'], ['↑', 'ArrowUp', false, 'Up'],
  ['↓', 'ArrowDown', false, 'Down'], ['→', 'ArrowRight', false, 'Right'],
];

// A press with a pointer leaves the focus where it is (the screen's), so that the
// phone's keyboard stays open; from the keyboard a button works as any other, and
// hands the keys back to the screen, as every control of the page does.
function KeepFocus(button) {
  button.addEventListener('pointerdown', (e) => e.preventDefault());
}

// `keys` types (keys.js); `chartKeyAt(x, y)` is the chart's key at a screen pixel.
export class TouchKeys {
  constructor(keys, chartKeyAt) {
    const bar = $('touch-keys'), toggle = $('show-touch-keys');
    for (const [label, code, shift = false, name] of BarKeys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      if (name) button.setAttribute('aria-label', name);
      KeepFocus(button);
      button.addEventListener('click', () => {
        keys.pressKey(code, shift);
        KeysToScreen();
      });
      bar.append(button);
    }
    const show = (shown) => {
      bar.hidden = !shown;
      toggle.setAttribute('aria-pressed', String(shown));
    };
    show(matchMedia('(pointer: coarse) and (hover: none)').matches);
    KeepFocus(toggle);
    toggle.addEventListener('click', () => {
      show(bar.hidden);
      KeysToScreen();
    });

    // The screen's text input lies over the display and takes the tap: where it lands
    // is read against the display's own box.
    $('monitor').addEventListener('click', (e) => {
      const display = $('display');
      if (!keys.running || display.hidden) return;
      const screen = $('screen'), box = display.getBoundingClientRect();
      const x = Math.floor(((e.clientX - box.left) * screen.width) / box.width);
      const y = Math.floor(((e.clientY - box.top) * screen.height) / box.height);
      if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return;
      const key = chartKeyAt(x, y);
      if (key) keys.typeText(String.fromCharCode(key));
    });
  }
}
