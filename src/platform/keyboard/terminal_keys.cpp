/*
 * Decodes one key from the front of a byte buffer, holding no state between calls. The first byte,
 * and after Esc the second, picks the decoder; each reports how many bytes it took, so the caller
 * drops those and calls again. Zero taken means an incomplete sequence: keep the bytes and retry
 * with more. Bytes taken without a pair or break are a sequence to ignore.
 */
#include "platform/keyboard/terminal_keys.h"

#include <charconv>
#include <vector>

#include "platform/keyboard/key_table.h"

namespace {

// The lookup is dereferenced unchecked, so `name` must be in the key table.
TerminalKey Named(std::size_t used, const char* name, KeyMods mods = {}) {
  return {used, BiosPair(*FindKeyByName(name), mods)};
}

TerminalKey Char(std::size_t used, char c, KeyMods mods = {}) {
  TypedChar typed = FindKeyByChar(c);
  // A character without a key is still consumed, or the caller would meet it forever.
  if (!typed.Key) return {used};
  mods.Shift = mods.Shift || typed.Shift;
  return {used, BiosPair(*typed.Key, mods)};
}

TerminalKey Single(char c, char erase) {
  // Tested first, so the terminal's own erase byte is plain Backspace; with erase 127, byte 8
  // becomes Ctrl+Backspace.
  if (c == erase) return Named(1, "Backspace");
  switch (c) {
    case 3:
      return {1, std::nullopt, true};
    case '\b':
    case 127:
      return Named(1, "Backspace", {.Ctrl = true});
    case '\t':
      return Named(1, "Tab");
    case '\r':
      return Named(1, "Enter");
  }
  // Where char is signed, bytes above 127 are negative; the lower bound keeps them out of the Ctrl
  // lookup.
  if (c >= 0 && c < 32) return {1, BiosPair(*FindCtrlKey(c), {.Ctrl = true})};
  return Char(1, c);
}

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4 (Meta 8 taken as Alt).
KeyMods Modifiers(int parameter) {
  int bits = parameter > 1 ? parameter - 1 : 0;
  return {.Shift = (bits & 1) != 0, .Ctrl = (bits & 4) != 0, .Alt = (bits & 10) != 0};
}

const char* FinalKey(char final) {
  switch (final) {
    case 'A':
      return "Up";
    case 'B':
      return "Down";
    case 'C':
      return "Right";
    case 'D':
      return "Left";
    case 'E':
      return "KP5";
    case 'H':
      return "Home";
    case 'F':
      return "End";
    case 'P':
      return "F1";
    case 'Q':
      return "F2";
    case 'R':
      return "F3";
    case 'S':
      return "F4";
  }
  return nullptr;
}

const char* TildeKey(int number) {
  static const char* const keys[] = {nullptr, "Home",  "Ins",   "Del",   "End", "PgUp", "PgDn",
                                     "Home",  "End",   nullptr, nullptr, "F1",  "F2",   "F3",
                                     "F4",    "F5",    nullptr, "F6",    "F7",  "F8",   "F9",
                                     "F10",   nullptr, "F11",   "F12"};
  if (number < 0 || number >= static_cast<int>(std::size(keys))) return nullptr;
  return keys[number];
}

// An empty or non-numeric field gives 0, and the result has at least one element, so p[0] is
// valid: "1;5" gives {1, 5}, "" gives {0}.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers;
  while (true) {
    std::size_t end = std::min(text.find(';'), text.size());
    int n = 0;
    std::from_chars(text.data(), text.data() + end, n);
    numbers.push_back(n);
    if (end == text.size()) return numbers;
    text.remove_prefix(end + 1);
  }
}

// ESC [ parameters final: the cursor and function keys of xterm and its kind, and the
// Linux console's ESC [ [ A .. E for F1 .. F5.
TerminalKey ControlSequence(std::string_view b, bool more) {
  TerminalKey esc = Named(1, "Esc");
  // Must precede the general scan, which would take the second '[' as the final byte and leave the
  // letter to be typed.
  if (b.size() > 2 && b[2] == '[') {
    if (b.size() < 4) return more ? TerminalKey{} : esc;
    if (b[3] < 'A' || b[3] > 'E') return {4};
    static const char* const keys[] = {"F1", "F2", "F3", "F4", "F5"};
    return Named(4, keys[b[3] - 'A']);
  }
  std::size_t i = 2;
  while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  std::size_t parametersEnd = i;
  while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
  if (i == b.size()) return more ? TerminalKey{} : esc;
  char final = b[i];
  // Not a valid final byte: only Esc is taken, and the rest is decoded afresh.
  if (final < 0x40 || final > 0x7E) return esc;
  std::size_t used = i + 1;
  // Sequences with intermediate bytes name no key here, but are swallowed whole.
  if (parametersEnd != i) return {used};
  std::vector<int> p = Parameters(b.substr(2, parametersEnd - 2));
  // ESC [ 1 ; 5 C gives p = {1, 5}: 5 - 1 = 4 is Ctrl, so Ctrl+Right, six bytes used.
  KeyMods mods = Modifiers(p.size() > 1 ? p[1] : 1);
  const char* key = nullptr;
  if (final == '~') {
    key = TildeKey(p[0]);
  } else if (final == 'Z') {
    key = "Tab";
    mods.Shift = true;
  } else {
    key = FinalKey(final);
  }
  return key ? Named(used, key, mods) : TerminalKey{used};
}

// ESC O final: the same keys in the terminal's application mode.
TerminalKey ShiftedSequence(std::string_view b, bool more) {
  if (b.size() < 3) return more ? TerminalKey{} : Named(1, "Esc");
  const char* key = FinalKey(b[2]);
  return key && b[2] != 'E' ? Named(3, key) : TerminalKey{3};
}

}  // namespace

TerminalKey DecodeTerminalKey(std::string_view b, bool more, char erase) {
  if (b.empty()) return {};
  if (b[0] != 27) return Single(b[0], erase);
  if (b.size() == 1) return more ? TerminalKey{} : Named(1, "Esc");
  char next = b[1];
  if (next == '[') return ControlSequence(b, more);
  if (next == 'O') return ShiftedSequence(b, more);
  // Alt with a key, as terminals send it: Esc, then the key.
  if (next >= 32 && next <= 126) return Char(2, next, {.Alt = true});
  if (next == erase || next == 127 || next == '\b') return Named(2, "Backspace", {.Alt = true});
  // Esc stands alone here; the next call decodes the byte after it.
  return Named(1, "Esc");
}
