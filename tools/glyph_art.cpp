/*
 * Turns the text of the glyph art into font records and holds each block to the layout tables.
 * ReadGlyphArt gathers the lines, then walks them by index: a header goes to CheckHeader and the
 * eight lines after it to ReadDotRow. These two return a bare message, to which ReadGlyphArt adds
 * the line number.
 */
#include "tools/glyph_art.h"

#include <sstream>
#include <string_view>
#include <vector>

#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"

namespace {

constexpr char Ink = '#';
constexpr char NoInk = '.';

// Headers are split at white space, so the space key needs a word of its own.
std::string KeyName(KeyCode key) {
  if (key == 32) return "space";
  if (key == 127) return "DEL";
  return std::string(1, static_cast<char>(key));
}

// The art names the characters that a word would not show plainly.
std::string ShownName(GlyphCode glyph) {
  if (glyph == CursorGlyph) return "cursor";
  if (GlyphCharacter(glyph) == U' ') return "space";
  std::string name;
  AppendUtf8(name, GlyphCharacter(glyph));
  return name;
}

// Asked only between blocks: an empty line among the dot rows is a fault.
bool Skipped(const std::string& line) {
  return line.empty() || line[0] == ';';
}

std::optional<std::string> CheckHeader(const std::string& line, GlyphCode glyph) {
  std::istringstream words(line);
  std::string glyphWord, code, keyWord, key, showsWord, shown, extra;
  // A missing word leaves its string empty and a seventh lands in extra, so those two show whether
  // the count is right.
  words >> glyphWord >> code >> keyWord >> key >> showsWord >> shown >> extra;
  std::string number = std::to_string(glyph);
  std::string keyName = KeyName(State.GlyphToKey[glyph]);
  std::string shownName = ShownName(glyph);
  if (glyphWord != "glyph" || keyWord != "key" || showsWord != "shows" || shown.empty() ||
      !extra.empty())
    return "expected the block header \"glyph " + number + " key " + keyName + " shows " +
           shownName + "\"";
  // Compared as text, so "07" does not pass for 7.
  if (code != number) return "expected glyph " + number + ", found glyph " + code;
  if (key != keyName) return "glyph " + number + " is typed by the key " + keyName + ", not " + key;
  if (shown != shownName) return "glyph " + number + " shows " + shownName + ", not " + shown;
  return std::nullopt;
}

// Only sets bits, so the record must start at zero. For example, '#' as the third character of row
// 3 sets 0x20 in byte 4.
std::optional<std::string> ReadDotRow(const std::string& line, int row, GlyphRecord& record) {
  std::string where = "dot row " + std::to_string(row) + ": ";
  if (line.size() != 12)
    return where + "expected 12 dots, found " + std::to_string(line.size()) + " characters";
  for (std::size_t column = 0; column < 12; ++column) {
    if (line[column] != Ink && line[column] != NoInk)
      return where + "'" + line[column] + "' is neither '" + Ink + "' nor '" + NoInk + "'";
    // Column c of the art is record byte c + 1; row 1 is the top dot, bit 7.
    if (line[column] == Ink) record[column + 2] |= static_cast<std::uint8_t>(0x80 >> (row - 1));
  }
  return std::nullopt;
}

}  // namespace

std::optional<GlyphArtFault> ReadGlyphArt(std::istream& art, GlyphArtFont& font) {
  // Comes before any header is checked, since CheckHeader looks up State.GlyphToKey.
  BuildLayoutTables();
  std::vector<std::string> lines;
  for (std::string line; std::getline(art, line);) lines.push_back(line);
  int count = static_cast<int>(lines.size());

  font = {};
  int glyph = 1;
  for (int at = 0; at < count; ++at) {
    if (Skipped(lines[static_cast<std::size_t>(at)])) continue;
    // Tested before font[glyph] is used, whose last index is 96.
    if (glyph > 96) return GlyphArtFault{at + 1, "text after the last glyph, 96"};
    GlyphCode code = static_cast<GlyphCode>(glyph);
    if (auto fault = CheckHeader(lines[static_cast<std::size_t>(at)], code))
      return GlyphArtFault{at + 1, *fault};
    for (int row = 1; row <= 8; ++row) {
      // With a header on the last line, at + 1 equals count and the message says 0 of 8 rows.
      if (at + row >= count)
        return GlyphArtFault{count + 1, "glyph " + std::to_string(glyph) + " ends after " +
                                            std::to_string(row - 1) + " of its 8 dot rows"};
      if (auto fault = ReadDotRow(lines[static_cast<std::size_t>(at + row)], row, font[glyph]))
        return GlyphArtFault{at + row + 1, "glyph " + std::to_string(glyph) + ", " + *fault};
    }
    // The loop's own ++at makes the ninth step: a header at index 0 has its rows at 1 to 8, and
    // the search goes on at 9.
    at += 8;
    ++glyph;
  }
  // glyph is the next one awaited, so it is 97 after a full text and 1 after an empty one.
  if (glyph <= 96)
    return GlyphArtFault{count + 1, "the text ends before glyph " + std::to_string(glyph)};
  return std::nullopt;
}
