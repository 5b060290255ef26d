#include "platform/keyboard/keyboard_window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/key_table.h"

namespace {

// A key that waits for the text the desktop's layout puts on it.
struct WaitingKey {
  std::optional<KeyPair> Pair;  // what it gives if the text has no say
  std::uint8_t Scan = 0;
  SDL_Keycode AltGrBase = 0;  // with the right Alt: the key's own character
};

struct WindowKeys {
  std::optional<WaitingKey> waitingText;
  int waits = 0;      // event waits that the waiting character has seen
  int altEntry = -1;  // the number typed on the keypad with Alt held, -1 for none
  bool paused = false;
};
WindowKeys keys;

KeyMods ModsOf(Uint16 mod) {
  return {.Shift = (mod & KMOD_SHIFT) != 0,
          .Ctrl = (mod & KMOD_CTRL) != 0,
          .Alt = (mod & KMOD_ALT) != 0,
          .NumLock = (mod & KMOD_NUM) != 0,
          .CapsLock = (mod & KMOD_CAPS) != 0};
}

// SDL numbers the positions as the USB usage tables do, and so does the key table.
static_assert(SDL_SCANCODE_A == static_cast<int>(KeyPosition::A) &&
              SDL_SCANCODE_F12 == static_cast<int>(KeyPosition::F12) &&
              SDL_SCANCODE_KP_PERIOD == static_cast<int>(KeyPosition::KpPeriod));

// Shift, Ctrl, Alt and the locks give no pair, and do not end a pause.
bool ShiftKey(SDL_Scancode s) {
  return (s >= SDL_SCANCODE_LCTRL && s <= SDL_SCANCODE_RGUI) || s == SDL_SCANCODE_CAPSLOCK ||
         s == SDL_SCANCODE_NUMLOCKCLEAR || s == SDL_SCANCODE_SCROLLLOCK || s == SDL_SCANCODE_MODE;
}

void FlushText() {
  if (keys.waitingText && keys.waitingText->Pair) QueueKey(*keys.waitingText->Pair);
  keys.waitingText.reset();
}

void KeyDown(const SDL_KeyboardEvent& k) {
  SDL_Scancode s = k.keysym.scancode;
  KeyMods mods = ModsOf(k.keysym.mod);
  if (s == SDL_SCANCODE_PAUSE) {
    if (mods.Ctrl) {
      keys.paused = false;
      RaiseBreak();
    } else if (!k.repeat) {
      keys.paused = true;
    }
    return;
  }
  if (ShiftKey(s)) return;
  if (keys.paused) {
    // The held machine goes on, and the key that freed it is gone.
    keys.paused = false;
    return;
  }
  const KeyRow* key = FindKeyByPosition(static_cast<KeyPosition>(s));
  int digit = key ? AltEntryDigit(*key, mods) : -1;
  if (digit >= 0) {
    keys.altEntry = (std::max(keys.altEntry, 0) * 10 + digit) % 256;
    return;
  }
  keys.altEntry = -1;
  if (!key) return;
  std::optional<KeyPair> pair = WindowPair(*key, mods);
  bool typing = key->Typing();
  // The right Alt alone may be the AltGr of a European layout, which types what the
  // layout puts there ('@' on a German Q); on a US layout it is an Alt like the left.
  bool altGr = typing && mods.Alt && !mods.Ctrl && !mods.Shift && (k.keysym.mod & KMOD_RALT) &&
               !(k.keysym.mod & KMOD_LALT);
  if (altGr || (typing && pair && pair->Ascii >= 32 && pair->Ascii < 127)) {
    keys.waitingText =
        WaitingKey{pair, static_cast<std::uint8_t>(key->Alone >> 8), altGr ? k.keysym.sym : 0};
    keys.waits = 0;
    return;
  }
  if (pair) QueueKey(*pair);
}

// Alt let go ends the keypad entry; the BIOS gives nothing for an entry of 0.
void KeyUp(const SDL_KeyboardEvent& k) {
  SDL_Scancode s = k.keysym.scancode;
  if ((s != SDL_SCANCODE_LALT && s != SDL_SCANCODE_RALT) || (k.keysym.mod & KMOD_ALT)) return;
  if (keys.altEntry > 0) QueueKey({0, static_cast<std::uint8_t>(keys.altEntry)});
  keys.altEntry = -1;
}

// The desktop's layout has its say on the character only when it puts plain ASCII on
// the key; otherwise (a Cyrillic layout, say) the key types its US character.
void Text(const SDL_TextInputEvent& t) {
  if (!keys.waitingText) return;
  WaitingKey& key = *keys.waitingText;
  auto c = static_cast<unsigned char>(t.text[0]);
  if (c >= 32 && c < 127 && t.text[1] == '\0') {
    if (key.AltGrBase == 0)
      key.Pair->Ascii = c;
    else if (std::tolower(c) != key.AltGrBase)
      key.Pair = KeyPair{key.Scan, c};
  }
  FlushText();
}

}  // namespace

void WindowKeyEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      FlushText();
      KeyDown(e.key);
      break;
    case SDL_KEYUP:
      FlushText();
      KeyUp(e.key);
      break;
    case SDL_TEXTINPUT:
      Text(e.text);
      break;
    case SDL_QUIT:
      WindowCloseRequested();
      break;
    default:
      break;
  }
}

void WindowCloseRequested() {
  FlushText();
  QueueKey({0x01, 0x1B});
}

bool WindowTextPending() {
  return keys.waitingText.has_value();
}

void AgeWindowText() {
  if (keys.waitingText && ++keys.waits >= 2) FlushText();
}

void ResetWindowKeys() {
  keys = {};
}
