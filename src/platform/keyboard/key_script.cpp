/*
 * Turns a script's text into a list of keys, breaks, waits and snapshots. Parse cuts the text into
 * plain characters and names in braces; both end in Press or Add, which build the list. NumLock
 * and a half-typed Alt entry are carried from one piece to the next. The first error stops the
 * parsing, and the script then comes back with no items.
 */
#include "platform/keyboard/key_script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/keyboard/key_table.h"

namespace {

class Parser {
 public:
  KeyScript Parse(std::string_view text) {
    while (!text.empty() && script_.Error.empty()) {
      // Has to be tested before the single brace, or the doubled one would be read as the start of
      // a name.
      if (text.starts_with("{{")) {
        TypeChar('{');
        text.remove_prefix(2);
      } else if (text.front() == '{') {
        std::size_t end = text.find('}');
        if (end == std::string_view::npos) {
          script_.Error = "unterminated key name " + std::string(text);
          break;
        }
        Name(text.substr(1, end - 1));
        text.remove_prefix(end + 1);
      } else {
        TypeChar(text.front());
        text.remove_prefix(1);
      }
    }
    // The text may end with Alt digits still gathered, and nothing after them would put their
    // character in the list.
    EndAltEntry();
    if (!script_.Error.empty()) script_.Items.clear();
    return std::move(script_);
  }

 private:
  void TypeChar(char c) {
    TypedChar typed = FindKeyByChar(c);
    if (!typed.Key) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      script_.Error = std::string("no key types the character ") + hex;
      return;
    }
    Press(*typed.Key, {.Shift = typed.Shift, .NumLock = numLock_});
  }

  void Name(std::string_view name) {
    std::string_view rest = name;
    KeyMods mods{.NumLock = numLock_};
    // Goes round until no prefix is found, so they may come in any order: "Ctrl+Shift+F1" loses
    // Ctrl+ in the first round, Shift+ in the second, and leaves "F1".
    for (bool more = true; more;) {
      more = false;
      for (auto [prefix, flag] : {std::pair{std::string_view("Shift+"), &mods.Shift},
                                  {"Ctrl+", &mods.Ctrl},
                                  {"Alt+", &mods.Alt}}) {
        // The size test keeps a prefix with nothing after it as the name itself, so stripping
        // never leaves an empty rest.
        if (rest.size() > prefix.size() && rest.starts_with(prefix)) {
          rest.remove_prefix(prefix.size());
          *flag = more = true;
        }
      }
    }
    bool plain = rest == name;
    if (name == "Ctrl+Break") return Add({.What = ScriptItem::Kind::Break});
    if (plain && name == "NumLock") {
      EndAltEntry();
      numLock_ = !numLock_;
      return;
    }
    if (plain && name == "Wait") return Add({.What = ScriptItem::Kind::Wait});
    if (plain && name == "Snapshot") return Add({.What = ScriptItem::Kind::Snapshot});
    // "Snapshot:" is 9 characters long, so a path of at least one character is needed to match.
    if (plain && name.starts_with("Snapshot:") && name.size() > 9)
      return Add({.What = ScriptItem::Kind::Snapshot, .Path = std::string(name.substr(9))});
    if (plain && RawPair(name)) return;

    const KeyRow* key = nullptr;
    if (rest.size() == 1) {
      TypedChar typed = FindKeyByChar(rest[0]);
      key = typed.Key;
      // A character may need Shift by itself, so its own flag is joined to the prefixes given.
      mods.Shift = mods.Shift || typed.Shift;
    } else {
      key = FindKeyByName(rest);
    }
    if (!key) {
      script_.Error = "unknown key name {" + std::string(name) + "}";
      return;
    }
    Press(*key, mods);
  }

  // {59:0}: a pair given by its two numbers.
  bool RawPair(std::string_view name) {
    std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return false;
    std::uint8_t scan = 0, ascii = 0;
    // Both numbers have to fit a byte and fill their part entirely: "59:0" passes, while "300:0"
    // and "5x:0" are no pairs.
    if (!Number(name.substr(0, colon), scan) || !Number(name.substr(colon + 1), ascii))
      return false;
    Add({.Key = {scan, ascii}});
    return true;
  }

  static bool Number(std::string_view text, std::uint8_t& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
  }

  void Press(const KeyRow& key, KeyMods mods) {
    int digit = AltEntryDigit(key, mods);
    if (digit >= 0) {
      // An entry of -1 means none yet and counts as 0 here. Digits 6 and 5 give 65; 3, 0, 0 give
      // 300 and wrap to 44.
      altEntry_ = (std::max(altEntry_, 0) * 10 + digit) % 256;
      return;
    }
    if (std::optional<KeyPair> pair = WindowPair(key, mods)) Add({.Key = *pair});
  }

  void Add(ScriptItem item) {
    // The gathered Alt character goes in first, so the items keep the script's order.
    EndAltEntry();
    script_.Items.push_back(std::move(item));
  }

  // Keypad digits held with Alt make one character when Alt is let go, that is, when
  // the script goes on with anything else. The BIOS puts nothing for an entry of 0.
  void EndAltEntry() {
    int value = altEntry_;
    // Cleared even for an entry of 0, so that the next Alt digit starts afresh.
    altEntry_ = -1;
    if (value > 0) script_.Items.push_back({.Key = {0, static_cast<std::uint8_t>(value)}});
  }

  KeyScript script_;
  bool numLock_ = false;
  int altEntry_ = -1;
};

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
  return Parser().Parse(text);
}
