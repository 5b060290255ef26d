// The key script of ZYLK3_KEYS: keys typed on the program's behalf, read before the
// user's own. Parsing is a pure function of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/keyboard.h"

struct ScriptItem {
  enum class Kind { Key, Break, Snapshot, Wait };
  Kind What = Kind::Key;
  KeyPair Key{};
  std::string Path{};  // Snapshot: the file, empty for the one ZYLK3_SNAPSHOT names
  bool operator==(const ScriptItem&) const = default;
};

struct KeyScript {
  std::vector<ScriptItem> Items;
  std::string Error;  // what could not be understood; empty when all was
};

KeyScript ParseKeyScript(std::string_view text);
