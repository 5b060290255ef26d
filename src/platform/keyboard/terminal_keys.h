// The bytes a terminal sends for its keys, turned into the pairs of the same keys on
// a PC keyboard.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/keyboard/keyboard.h"

struct TerminalKey {
  std::size_t Used = 0;           // bytes taken; 0 while the sequence is not complete
  std::optional<KeyPair> Pair{};  // nothing for a key that gives no pair
  bool Break = false;             // Ctrl+C
};

// The first key of `bytes`. `more` says whether more bytes may still come (Esc alone is
// only known when nothing follows it); `erase` is the terminal's erase character.
TerminalKey DecodeTerminalKey(std::string_view bytes, bool more, char erase);
