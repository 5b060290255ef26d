#include "platform/keyboard/key_translator.h"

#include <algorithm>
#include <optional>

#include "platform/ascii.h"
#include "platform/keyboard/key_scans.h"
#include "platform/utf8.h"

namespace {

TextKeyLookup textKeys = nullptr;

constexpr KeyPair Enter{KeyScan::Enter, 0x0D};

bool Printable(char32_t c) {
  return c >= 32 && c < 127;
}

bool LetterOrDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Shift, Ctrl, Alt and the locks give no pair, and do not end a pause.
bool ModifierOrLock(KeyPosition p) {
  using P = KeyPosition;
  return (p >= P::LeftCtrl && p <= P::RightGui) || p == P::CapsLock || p == P::NumLock ||
         p == P::ScrollLock || p == P::ModeSwitch;
}

// AltGr types what the layout puts there ('@' on a German Q) when that is ASCII and
// not the key's own character; otherwise the right Alt is an Alt like the left. Where
// the host cannot tell the key's own character, a letter or digit is taken for it.
bool AltGrTypes(const HostKey& key) {
  if (!Printable(key.Text)) return false;
  if (key.AltGrBase == 0) return !LetterOrDigit(key.Text);
  return AsciiLower(key.Text) != key.AltGrBase;
}

}  // namespace

void SetTextKeys(TextKeyLookup keyShowing) {
  textKeys = keyShowing;
}

bool KeyTranslator::TakesText(const HostKey& key) {
  const KeyRow* row = FindKeyByPosition(key.Position);
  if (!row || !row->Typing()) return false;
  if (key.AltGr) return true;
  std::optional<KeyPair> pair = WindowPair(*row, key.Mods);
  return pair && Printable(pair->Ascii);
}

// The pair of the US key that types the character, as the key script types it.
bool KeyTranslator::TypeCharacter(char32_t c, Translated& out) {
  char32_t typed = c;
  if (!Printable(c)) typed = c > 127 && textKeys ? textKeys(c) : 0;
  if (!Printable(typed)) return false;
  TypedChar key = FindKeyByChar(static_cast<char>(typed));
  if (!key.Key) return false;
  if (std::optional<KeyPair> pair = BiosPair(*key.Key, {.Shift = key.Shift}))
    out.Pairs.push_back(*pair);
  return true;
}

Translated KeyTranslator::Key(const HostKey& key) {
  Translated out;
  if (key.Release) {
    // Alt let go ends the keypad entry; the BIOS gives nothing for an entry of 0.
    bool alt = key.Position == KeyPosition::LeftAlt || key.Position == KeyPosition::RightAlt;
    if (!alt || key.Mods.Alt) return out;
    if (altEntry_ > 0) out.Pairs.push_back({0, static_cast<std::uint8_t>(altEntry_)});
    altEntry_ = -1;
    return out;
  }
  if (key.Position == KeyPosition::Pause) {
    if (key.Mods.Ctrl) {
      paused_ = false;
      out.Break = true;
    } else if (!key.Repeat) {
      paused_ = true;
    }
    return out;
  }
  if (ModifierOrLock(key.Position)) return out;
  if (paused_) {
    // The held machine goes on, and the key that freed it is gone.
    paused_ = false;
    return out;
  }
  const KeyRow* row = FindKeyByPosition(key.Position);
  int digit = row ? AltEntryDigit(*row, key.Mods) : -1;
  if (digit >= 0) {
    altEntry_ = (std::max(altEntry_, 0) * 10 + digit) % 256;
    return out;
  }
  altEntry_ = -1;
  if (!row) return out;
  bool typing = row->Typing();
  if (key.AltGr && typing && AltGrTypes(key)) {
    out.Pairs.push_back(
        {static_cast<std::uint8_t>(row->Alone >> 8), static_cast<std::uint8_t>(key.Text)});
    return out;
  }
  std::optional<KeyPair> pair = WindowPair(*row, key.Mods);
  if (!pair) return out;
  // The layout has its say on a typed character: its ASCII one stands as the key's, any
  // other types the key whose glyph shows it (the bell where no glyph does). Ctrl and
  // Alt combinations, whose pairs are not characters, go by the key's place.
  if (typing && Printable(pair->Ascii) && key.Text != 0) {
    if (Printable(key.Text)) {
      pair->Ascii = static_cast<std::uint8_t>(key.Text);
    } else {
      out.Bell = !TypeCharacter(key.Text, out);
      return out;
    }
  }
  out.Pairs.push_back(*pair);
  return out;
}

Translated KeyTranslator::Text(std::string_view utf8) {
  Translated out;
  while (!utf8.empty()) {
    if (utf8.starts_with("\r\n")) utf8.remove_prefix(1);  // the CR belongs to the line end
    char32_t c = TakeUtf8Character(utf8);
    if (c == NotUtf8) {
      utf8.remove_prefix(1);
      out.Bell = true;
    } else if (c == U'\n' || c == U'\r') {
      out.Pairs.push_back(Enter);
    } else if (!TypeCharacter(c, out)) {
      out.Bell = true;
    }
  }
  return out;
}
