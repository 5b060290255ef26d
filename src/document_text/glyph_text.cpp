#include "document_text/glyph_text.h"

#include <cstdio>
#include <span>

#include "charset/glyph_characters.h"

namespace {

// How a message shows a character: itself when it prints, and its code point.
std::string Described(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return code;
  std::string shown = "'";
  AppendUtf8(shown, c);
  return shown + "' (" + code + ")";
}

// A text line's keys, the place in the line of each (characters passed over have
// none), and the place after its last character.
struct LineKeys {
  std::vector<KeyCode> Keys;
  std::vector<std::size_t> Columns;
  std::size_t End = 1;
  std::size_t ColumnOf(std::size_t i) const { return i < Columns.size() ? Columns[i] : End; }
};

// One text line's characters as keys, or a fault.
bool ReadLineKeys(std::string_view line, std::size_t number, bool passOver, LineKeys& keys,
                  TextDocument& document) {
  for (std::size_t column = 1; !line.empty(); ++column) {
    TextPlace place{number, column};
    keys.End = column + 1;
    char32_t c = TakeUtf8Character(line);
    if (c == NotUtf8) {
      document.Fault = TextFault{place, "not UTF-8 text"};
      return false;
    }
    if ((c == U'Ё' || c == U'ё') && document.YoCount++ == 0) document.FirstYo = place;
    KeyCode key = KeyShowing(c);
    if (key == 0 && passOver) {
      if (document.PassedCount++ == 0) {
        document.FirstPassed = c;
        document.FirstPassedPlace = place;
      }
      continue;
    }
    if (key == 0) {
      document.Fault = TextFault{place, Described(c) + " is shown by no glyph of the font"};
      return false;
    }
    keys.Keys.push_back(key);
    keys.Columns.push_back(column);
  }
  return true;
}

bool AddLine(std::span<const KeyCode> keys, TextPlace place, TextDocument& document,
             const PartDone& split) {
  if (document.Lines.size() == MaxLines && split) {
    split(document.Lines);
    document.Lines.clear();
  }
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
bool AddBrokenLine(const LineKeys& line, std::size_t number, bool wrap, TextDocument& document,
                   const PartDone& split) {
  std::span<const KeyCode> keys = line.Keys;
  std::size_t start = 0;  // where the piece begins among the line's keys
  // A piece's place: the line's start for its first.
  auto piece = [&](std::size_t at) { return TextPlace{number, at == 0 ? 1 : line.ColumnOf(at)}; };
  while (keys.size() - start > LineWidth) {
    TextPlace beyond{number, line.ColumnOf(start + LineWidth)};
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
    if (!AddLine(keys.subspan(start, cut - start), piece(start), document, split)) return false;
    start = cut + 1;
  }
  return AddLine(keys.subspan(start), piece(start), document, split);
}

}  // namespace

TextDocument ReadDocumentText(std::string_view text, TextReading how, const PartDone& split) {
  TextDocument document;
  // A byte-order mark, which some editors put first, is no character of the text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (std::size_t number = 1; !text.empty(); ++number) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    LineKeys keys;
    if (!ReadLineKeys(line, number, how.PassOver, keys, document) ||
        !AddBrokenLine(keys, number, how.Wrap, document, split))
      break;
  }
  return document;
}

std::string YoNote(const TextDocument& document) {
  return "note: Ё and ё are not in the font and were written as Е and е (" +
         std::to_string(document.YoCount) + " in all)";
}

std::string PassedNote(const TextDocument& document) {
  return "note: " + Described(document.FirstPassed) +
         " and every other character that no glyph of the font shows were passed over (" +
         std::to_string(document.PassedCount) + " in all)";
}
