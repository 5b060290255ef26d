#include "tools/zylk3tool/glyph_text.h"

#include <cstdio>

#include "tools/glyph_characters.h"

namespace {

constexpr char32_t NotUtf8 = 0xFFFFFFFF;

// The next character of well-formed UTF-8 (no overlong forms, no surrogates), taken
// off the front of `text`; NotUtf8 otherwise.
char32_t NextCharacter(std::string_view& text) {
  auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(0);
  std::size_t length = 0;  // a continuation byte, or a lead byte that UTF-8 never uses
  if (first < 0x80)
    length = 1;
  else if (first >= 0xC2 && first < 0xE0)
    length = 2;
  else if (first >= 0xE0 && first < 0xF0)
    length = 3;
  else if (first >= 0xF0 && first < 0xF5)
    length = 4;
  if (length == 0 || text.size() < length) return NotUtf8;
  char32_t c = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return NotUtf8;
    c = c << 6 | (byte(i) & 0x3F);
  }
  constexpr char32_t Lowest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < Lowest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return NotUtf8;
  text.remove_prefix(length);
  return c;
}

// The key whose glyph shows c; 0 when none does.
KeyCode KeyShowing(char32_t c) {
  for (int g = 1; g <= 96; ++g)
    if (GlyphCharacter(static_cast<GlyphCode>(g)) == c) return State.GlyphToKey[g];
  return 0;
}

// How a message shows a character: itself when it prints, and its code point.
std::string Described(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return code;
  std::string shown = "'";
  AppendUtf8(shown, c);
  return shown + "' (" + code + ")";
}

// One text line's characters as keys, or a fault.
bool ReadLineKeys(std::string_view line, std::size_t number, std::vector<KeyCode>& keys,
                  TextDocument& document) {
  while (!line.empty()) {
    TextPlace place{number, keys.size() + 1};
    char32_t c = NextCharacter(line);
    if (c == NotUtf8) {
      document.Fault = TextFault{place, "not UTF-8 text"};
      return false;
    }
    if (c == U'Ё' || c == U'ё') {
      if (document.YoCount++ == 0) document.FirstYo = place;
      c = c == U'Ё' ? U'Е' : U'е';
    }
    KeyCode key = KeyShowing(c);
    if (key == 0) {
      document.Fault = TextFault{place, Described(c) + " is shown by no glyph of the font"};
      return false;
    }
    keys.push_back(key);
  }
  return true;
}

bool AddLine(std::span<const KeyCode> keys, TextPlace place, TextDocument& document) {
  if (document.Lines.size() == MaxLines) {
    document.Fault = TextFault{place, "more than 300 lines"};
    return false;
  }
  LineString line;
  for (KeyCode k : keys) line.Keys[line.Length++] = k;
  document.Lines.push_back(line);
  return true;
}

// The line as document lines of at most 49 keys each.
bool AddBrokenLine(std::span<const KeyCode> keys, std::size_t number, bool wrap,
                   TextDocument& document) {
  std::size_t start = 0;  // where the piece begins in the text line
  while (keys.size() - start > LineWidth) {
    TextPlace beyond{number, start + LineWidth + 1};
    if (!wrap) {
      document.Fault = TextFault{beyond, "more than 49 characters (--wrap breaks long lines)"};
      return false;
    }
    // The space goes; at most 49 characters stay before it.
    std::size_t cut = start + LineWidth;
    while (cut > start && keys[cut] != ' ') --cut;
    if (keys[cut] != ' ') {
      document.Fault = TextFault{beyond, "more than 49 characters and no space to break them at"};
      return false;
    }
    if (!AddLine(keys.subspan(start, cut - start), {number, start + 1}, document)) return false;
    start = cut + 1;
  }
  return AddLine(keys.subspan(start), {number, start + 1}, document);
}

}  // namespace

std::string DocumentText(std::span<const LineString> lines) {
  std::string text;
  for (const LineString& line : lines) {
    for (KeyCode k : KeysOf(line)) AppendUtf8(text, GlyphCharacter(State.KeyToGlyph[k]));
    text += '\n';
  }
  return text;
}

TextDocument ReadDocumentText(std::string_view text, bool wrap) {
  TextDocument document;
  for (std::size_t number = 1; !text.empty(); ++number) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<KeyCode> keys;
    if (!ReadLineKeys(line, number, keys, document) || !AddBrokenLine(keys, number, wrap, document))
      break;
  }
  return document;
}
