// The keys of a US keyboard and what the BIOS keyboard read (function 0) gives for each.
// One table serves the window, the key script and the terminal.
#pragma once

#include <optional>
#include <string_view>

#include "platform/keyboard/key_position.h"
#include "platform/keyboard/keyboard.h"

// A cell of the table: what the BIOS puts in its buffer, scan code in the high byte and
// ASCII code in the low byte; NoKey when the combination puts nothing there; AltEntry
// for a keypad digit held with Alt.
constexpr int NoKey = -1;
constexpr int AltEntry = -2;

enum class KeyGroup {
  Character,  // the main block's typing keys: found by the character they give
  Letter,     // a character key that Caps Lock turns
  Keypad,     // Num Lock swaps its first two columns
  Other,
};

struct KeyRow {
  const char* Name;      // as a key script names it; a character key by its own character
  KeyPosition Position;  // where the key sits on the desk
  int Alone, Shift, Ctrl, Alt;
  KeyGroup Group;
  // A key of the main block that types a character: a character key or a letter.
  bool Typing() const { return Group == KeyGroup::Character || Group == KeyGroup::Letter; }
};

struct KeyMods {
  bool Shift = false, Ctrl = false, Alt = false, NumLock = false, CapsLock = false;
};

// What function 0 returns for the key with these modifiers: nothing for a combination
// that puts nothing in the buffer or that only the extended read returns.
std::optional<KeyPair> BiosPair(const KeyRow& key, KeyMods mods);
// What the window and the key script give: the BIOS pair, except that F12 and
// Shift+F12 give the clipboard's CopyKey and PasteKey (keyboard.h), which the BIOS read
// never returns, so that they reach the edit loop and nothing else.
std::optional<KeyPair> WindowPair(const KeyRow& key, KeyMods mods);
// The digit that the key adds to an Alt entry, or -1 when it adds none.
int AltEntryDigit(const KeyRow& key, KeyMods mods);

const KeyRow* FindKeyByName(std::string_view name);
const KeyRow* FindKeyByPosition(KeyPosition position);

// The key of the main block that types the character c (32..126) and whether it takes
// Shift to do so.
struct TypedChar {
  const KeyRow* Key = nullptr;
  bool Shift = false;
};
TypedChar FindKeyByChar(char c);
// The key of the main block that gives the control code c (0..31) with Ctrl.
const KeyRow* FindCtrlKey(char c);
