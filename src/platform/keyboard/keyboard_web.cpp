#include "platform/keyboard/keyboard_web.h"

#include <algorithm>
#include <optional>

#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/key_table.h"
#include "platform/keyboard/keyboard_window.h"
#include "platform/page.h"

namespace {

// The positions of the modifier keys and the locks, which the key table does not hold.
constexpr int LeftAlt = 226, RightAlt = 230;

struct PageKeys {
  int altEntry = -1;  // the number typed on the keypad with Alt held, -1 for none
  bool paused = false;
};
PageKeys keys;

bool Has(int packed, int bit) {
  return (packed & bit) != 0;
}

void KeyUp(int position, KeyMods mods) {
  // Alt let go ends the keypad entry; the BIOS gives nothing for an entry of 0.
  if ((position != LeftAlt && position != RightAlt) || mods.Alt) return;
  if (keys.altEntry > 0) QueueKey({0, static_cast<std::uint8_t>(keys.altEntry)});
  keys.altEntry = -1;
}

bool Printable(int c) {
  return c >= 32 && c < 127;
}

bool LetterOrDigit(int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

void PageKeyEvent(int packed) {
  int position = packed & 0xFF;
  int c = (packed >> 8) & 0xFF;
  KeyMods mods{.Shift = Has(packed, PageKeyBits::Shift),
               .Ctrl = Has(packed, PageKeyBits::Ctrl),
               .Alt = Has(packed, PageKeyBits::Alt),
               .NumLock = Has(packed, PageKeyBits::NumLock),
               .CapsLock = Has(packed, PageKeyBits::CapsLock)};
  if (Has(packed, PageKeyBits::Release)) return KeyUp(position, mods);
  if (position == static_cast<int>(KeyPosition::Pause)) {
    if (mods.Ctrl) {
      keys.paused = false;
      RaiseBreak();
    } else if (!Has(packed, PageKeyBits::Repeat)) {
      keys.paused = true;
    }
    return;
  }
  const KeyRow* key = FindKeyByPosition(static_cast<KeyPosition>(position));
  // Shift, Ctrl, Alt and the locks are not in the table: they give no pair, and do not
  // end a pause.
  if (!key) return;
  if (keys.paused) {
    // The held machine goes on, and the key that freed it is gone.
    keys.paused = false;
    return;
  }
  bool typing = key->Typing();
  // AltGr on a European layout types what the layout puts there ('@' on a German Q);
  // where it puts nothing of its own it is an Alt like the left one.
  if (Has(packed, PageKeyBits::AltGraph)) {
    if (typing && Printable(c) && !LetterOrDigit(c)) {
      QueueKey({static_cast<std::uint8_t>(key->Alone >> 8), static_cast<std::uint8_t>(c)});
      return;
    }
    mods.Alt = true;
    mods.Ctrl = false;
  }
  int digit = AltEntryDigit(*key, mods);
  if (digit >= 0) {
    keys.altEntry = (std::max(keys.altEntry, 0) * 10 + digit) % 256;
    return;
  }
  keys.altEntry = -1;
  std::optional<KeyPair> pair = WindowPair(*key, mods);
  if (!pair) return;
  // The browser's layout has its say on the character only when it puts plain ASCII
  // on the key; otherwise (a Cyrillic layout, say) the key types its US character.
  if (typing && Printable(pair->Ascii) && Printable(c)) pair->Ascii = static_cast<std::uint8_t>(c);
  QueueKey(*pair);
}

void PumpPageKeys(int timeoutMs) {
  PageWaitForKeys(timeoutMs);
  for (int packed; (packed = PageTakeKey()) >= 0;) PageKeyEvent(packed);
}

// The page's keys come through PumpPageKeys: no SDL event ever reaches here.
void WindowKeyEvent(const SDL_Event&) {}

// The browser gives the layout's character with the key itself: nothing ever waits.
bool WindowTextPending() {
  return false;
}

void AgeWindowText() {}

void ResetWindowKeys() {
  keys = {};
}
