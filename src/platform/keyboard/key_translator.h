// The one key translator of the window and the page: a host's key event (where the key
// sits, the modifiers held, the character the host's layout puts on it) in, the pairs
// the BIOS keyboard read gives out. It keeps only its own state (an Alt entry, a
// pause) and touches nothing else, so each rule is one piece of code for both hosts.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/keyboard/key_position.h"
#include "platform/keyboard/key_table.h"
#include "platform/keyboard/keyboard.h"

struct HostKey {
  KeyPosition Position{};
  KeyMods Mods;
  // The right Alt alone, which a European layout makes AltGr (Mods.Alt is then set).
  bool AltGr = false;
  bool Repeat = false;
  bool Release = false;
  // The one character the host's layout puts on the key; 0 for none, or for a text of
  // more than one character.
  char32_t Text = 0;
  // With AltGr: the character the layout puts on the key without it; 0 where the host
  // cannot tell.
  char32_t AltGrBase = 0;
};

// What a key event or a text gives: pairs for the buffer, a break request, the bell.
struct Translated {
  std::vector<KeyPair> Pairs;
  bool Break = false;
  bool Bell = false;
};

// The key whose glyph shows a character (a key code 32..126), 0 when none does: the
// editor's layout, told to the keyboard once it is built. Until then only ASCII types.
using TextKeyLookup = std::uint8_t (*)(char32_t c);
void SetTextKeys(TextKeyLookup keyShowing);

class KeyTranslator {
 public:
  Translated Key(const HostKey& key);
  // Text that comes with no key (an input method's, an on-screen keyboard's), in
  // UTF-8: typed as the clipboard's paste types it, each character by the key that
  // types it (ASCII by its US key, any other by the key whose glyph shows it) and a
  // line end as Enter. What no key types rings the bell, once for the whole text.
  Translated Text(std::string_view utf8);
  // Whether the layout's character has a say on this key, so that a host that hands
  // the character over after the key (the window) waits for it.
  static bool TakesText(const HostKey& key);
  void Reset() { altEntry_ = -1, paused_ = false; }

 private:
  static bool TypeCharacter(char32_t c, Translated& out);

  int altEntry_ = -1;  // the number typed on the keypad with Alt held, -1 for none
  bool paused_ = false;
};
