// The font compiler's reading of the glyph art: the art of data/ and faulty copies of it.
#include "tools/glyph_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ArtLines() {
  std::ifstream file(GLYPH_ART);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Ends every line with a newline, so the line at index i is line i + 1 of the text that the reader
// numbers. The result is empty when the art is accepted.
std::optional<GlyphArtFault> Read(const std::vector<std::string>& lines, GlyphArtFont& font) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  std::istringstream art(text);
  return ReadGlyphArt(art, font);
}

// The index of the block header of glyph g.
int HeaderOf(const std::vector<std::string>& lines, int glyph) {
  // The space after the number keeps glyph 1 from matching the header of glyph 10.
  std::string start = "glyph " + std::to_string(glyph) + " ";
  for (std::size_t at = 0; at < lines.size(); ++at)
    if (lines[at].starts_with(start)) return static_cast<int>(at);
  // Marks the test failed but lets it run on, so an index must still be returned.
  ADD_FAILURE() << "no block for glyph " << glyph;
  return 0;
}

std::string& LineAt(std::vector<std::string>& lines, int at) {
  return lines[static_cast<std::size_t>(at)];
}

TEST(GlyphArt, CompilesToTheBuiltFont) {
  GlyphArtFont font;
  auto fault = Read(ArtLines(), font);
  ASSERT_FALSE(fault) << fault->Line << ": " << fault->Message;

  std::ifstream file("zylk3.typ", std::ios::binary);
  std::vector<std::uint8_t> built(std::istreambuf_iterator<char>(file), {});
  // 96 glyphs of 15 bytes. The assertion ends the test on a missing or short file, before the
  // copies below could read past its end.
  ASSERT_EQ(built.size(), 1440u);
  for (int glyph = 1; glyph <= 96; ++glyph) {
    GlyphRecord record;
    // Glyph g starts at byte 15 * (g - 1): glyph 1 takes bytes 0..14 and glyph 96 bytes
    // 1425..1439.
    std::copy_n(built.begin() + 15 * (glyph - 1), 15, record.begin());
    EXPECT_EQ(font[glyph], record) << "glyph " << glyph;
  }
}

// Each case spoils its own fresh copy of the art in one place, so the line and the message
// expected belong to that fault alone.
TEST(GlyphArt, RefusesFaultsNamingTheirLine) {
  struct Case {
    const char* what;
    // Spoils the art and gives the line (from 1) that the fault must name.
    int (*spoil)(std::vector<std::string>&);
    const char* message;
  };
  const Case cases[] = {
      {"a wrong key",
       [](std::vector<std::string>& lines) {
         // An index from 0, where a fault's line counts from 1; hence the at + 1 returned.
         int at = HeaderOf(lines, 5);
         LineAt(lines, at) = "glyph 5 key W shows В";
         return at + 1;
       },
       "glyph 5 is typed by the key V, not W"},
      {"a wrong letter",
       [](std::vector<std::string>& lines) {
         int at = HeaderOf(lines, 6);
         LineAt(lines, at) = "glyph 6 key v shows б";
         return at + 1;
       },
       "glyph 6 shows в, not б"},
      {"a header without its name",
       [](std::vector<std::string>& lines) {
         int at = HeaderOf(lines, 77);
         LineAt(lines, at) = "glyph 77 key space";
         return at + 1;
       },
       "expected the block header \"glyph 77 key space shows space\""},
      {"a row of 11 dots",
       [](std::vector<std::string>& lines) {
         // A block is its header and eight dot rows, so header + 3 is dot row 3.
         int at = HeaderOf(lines, 10) + 3;
         LineAt(lines, at).pop_back();
         return at + 1;
       },
       "glyph 10, dot row 3: expected 12 dots, found 11 characters"},
      {"a row of 13 dots",
       [](std::vector<std::string>& lines) {
         int at = HeaderOf(lines, 11) + 8;
         LineAt(lines, at) += ".";
         return at + 1;
       },
       "glyph 11, dot row 8: expected 12 dots, found 13 characters"},
      {"a third dot character",
       [](std::vector<std::string>& lines) {
         // Replaces a dot without changing the row's length, so the count of 12 still holds and
         // the character itself is the fault.
         int at = HeaderOf(lines, 20) + 1;
         LineAt(lines, at)[0] = 'o';
         return at + 1;
       },
       "glyph 20, dot row 1: 'o' is neither '#' nor '.'"},
      {"a missing row",
       [](std::vector<std::string>& lines) {
         // With row 8 erased, the line that followed the block moves into its place and is read as
         // the row; the message counts 0 characters there.
         int at = HeaderOf(lines, 30) + 8;
         lines.erase(lines.begin() + at);
         return at + 1;
       },
       "glyph 30, dot row 8: expected 12 dots, found 0 characters"},
      {"a missing block",
       [](std::vector<std::string>& lines) {
         int at = HeaderOf(lines, 40);
         // Nine lines go, the header and its eight rows. Glyph 41 is looked up afterwards because
         // its header has moved up.
         lines.erase(lines.begin() + at, lines.begin() + at + 9);
         return HeaderOf(lines, 41) + 1;
       },
       "expected glyph 40, found glyph 41"},
      {"no last block",
       [](std::vector<std::string>& lines) {
         // Cuts the text just before the last header; the fault is named one line past the end,
         // where that header was due.
         lines.resize(static_cast<std::size_t>(HeaderOf(lines, 96)));
         return static_cast<int>(lines.size()) + 1;
       },
       "the text ends before glyph 96"},
      {"a last block cut short",
       [](std::vector<std::string>& lines) {
         // Keeps the header of glyph 96 and four of its rows.
         lines.resize(static_cast<std::size_t>(HeaderOf(lines, 96) + 5));
         return static_cast<int>(lines.size()) + 1;
       },
       "glyph 96 ends after 4 of its 8 dot rows"},
      {"a 97th block",
       [](std::vector<std::string>& lines) {
         lines.push_back("glyph 97 key ? shows ?");
         return static_cast<int>(lines.size());
       },
       "text after the last glyph, 96"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = ArtLines();
    // More than 864 lines, 96 blocks of nine. An art file that cannot be opened gives no lines,
    // and the spoilers would then index an empty vector.
    ASSERT_GT(lines.size(), 96u * 9);
    int line = c.spoil(lines);
    GlyphArtFont font;
    auto fault = Read(lines, font);
    // Ends the test when the spoiled art is accepted, since the empty fault must not be
    // dereferenced below.
    ASSERT_TRUE(fault) << c.what;
    EXPECT_EQ(fault->Line, line) << c.what;
    EXPECT_EQ(fault->Message, c.message) << c.what;
  }
}

}  // namespace
