#include "platform/keyboard/keyboard_window.h"

#include <SDL.h>

#include <optional>
#include <string_view>

#include "platform/host.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/key_scans.h"
#include "platform/keyboard/key_translator.h"
#include "platform/keyboard/translated_keys.h"
#include "platform/utf8.h"
#include "platform/video/video_window.h"

namespace {

// How long a typed character waits for the layout's text before it goes as its US
// character.
constexpr int TextWaitMs = 30;

struct WindowKeys {
  KeyTranslator translator;
  std::optional<HostKey> waitingText;
  int waits = 0;  // event waits that the waiting character has seen
};
WindowKeys keys;

// SDL numbers the positions as the USB usage tables do, and so does the key table.
static_assert(SDL_SCANCODE_A == static_cast<int>(KeyPosition::A) &&
              SDL_SCANCODE_F12 == static_cast<int>(KeyPosition::F12) &&
              SDL_SCANCODE_KP_PERIOD == static_cast<int>(KeyPosition::KpPeriod) &&
              SDL_SCANCODE_LCTRL == static_cast<int>(KeyPosition::LeftCtrl) &&
              SDL_SCANCODE_RGUI == static_cast<int>(KeyPosition::RightGui) &&
              SDL_SCANCODE_MODE == static_cast<int>(KeyPosition::ModeSwitch));

HostKey HostKeyOf(const SDL_KeyboardEvent& k) {
  Uint16 mod = k.keysym.mod;
  HostKey key{.Position = static_cast<KeyPosition>(k.keysym.scancode),
              .Mods = {.Shift = (mod & KMOD_SHIFT) != 0,
                       .Ctrl = (mod & KMOD_CTRL) != 0,
                       .Alt = (mod & KMOD_ALT) != 0,
                       .NumLock = (mod & KMOD_NUM) != 0,
                       .CapsLock = (mod & KMOD_CAPS) != 0},
              .Repeat = k.repeat != 0,
              .Release = k.type == SDL_KEYUP};
  // SDL cannot tell AltGr from the right Alt of a US layout; the key's own character
  // (its keycode) lets the translator tell them apart.
  key.AltGr =
      key.Mods.Alt && !key.Mods.Ctrl && !key.Mods.Shift && (mod & KMOD_RALT) && !(mod & KMOD_LALT);
  if (key.AltGr) key.AltGrBase = static_cast<char32_t>(k.keysym.sym);
  return key;
}

void Deliver(const HostKey& key) {
  QueueTranslated(keys.translator.Key(key));
}

void FlushText() {
  if (keys.waitingText) Deliver(*keys.waitingText);
  keys.waitingText.reset();
}

void Key(const SDL_KeyboardEvent& k) {
  FlushText();
  HostKey key = HostKeyOf(k);
  if (!key.Release && KeyTranslator::TakesText(key)) {
    keys.waitingText = key;
    keys.waits = 0;
    return;
  }
  Deliver(key);
}

// The layout's text has its say when it is one character; a text of more (an input
// method's) leaves the key its US character.
void Text(const SDL_TextInputEvent& t) {
  if (!keys.waitingText) return;
  std::string_view text = t.text;
  char32_t c = text.empty() ? NotUtf8 : TakeUtf8Character(text);
  if (c != NotUtf8 && text.empty()) keys.waitingText->Text = c;
  FlushText();
}

}  // namespace

void WindowKeyEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Key(e.key);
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
  QueueKey({KeyScan::Esc, 0x1B});
}

void AgeWindowText() {
  if (keys.waitingText && ++keys.waits >= 2) FlushText();
}

void PumpHostKeys(int timeoutMs) {
  if (timeoutMs < 0 && keys.waitingText) timeoutMs = TextWaitMs;
  PumpWindowEvents(timeoutMs, WindowKeyEvent);
  if (timeoutMs != 0) AgeWindowText();
}

void ResetHostKeys() {
  keys = {};
}
