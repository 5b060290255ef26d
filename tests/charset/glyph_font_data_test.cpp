// The font file that the build makes from data/glyphs.txt, read as the program reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "charset/layout_tables.h"
#include "state/program_state.h"

namespace {

class CompiledFont : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream file("zylk3.typ", std::ios::binary);
    Bytes.assign(std::istreambuf_iterator<char>(file), {});
    ASSERT_EQ(Bytes.size(), 1440u) << "zylk3.typ in the build directory";
    State = {};
    BuildLayoutTables();
  }

  std::uint8_t Byte(int glyph, int index) const {
    return Bytes[static_cast<std::size_t>(15 * (glyph - 1) + index)];
  }
  // Row 1..8 from the top, column 1..12 from the left, as the art draws them.
  bool Ink(int glyph, int row, int column) const {
    return (Byte(glyph, column + 1) >> (8 - row)) & 1;
  }
  bool RowInked(int glyph, int row) const {
    for (int column = 1; column <= 12; ++column)
      if (Ink(glyph, row, column)) return true;
    return false;
  }
  int TopRow(int glyph) const {
    for (int row = 1; row <= 8; ++row)
      if (RowInked(glyph, row)) return row;
    return 0;
  }
  int BottomRow(int glyph) const {
    for (int row = 8; row >= 1; --row)
      if (RowInked(glyph, row)) return row;
    return 0;
  }
  static int GlyphOf(char key) { return State.KeyToGlyph[static_cast<KeyCode>(key)]; }

  std::vector<std::uint8_t> Bytes;
};

TEST_F(CompiledFont, BytesOutsideTheTwelveColumnsAreZero) {
  for (int glyph = 1; glyph <= 96; ++glyph)
    for (int index : {0, 1, 14}) EXPECT_EQ(Byte(glyph, index), 0) << glyph << " byte " << index;
}

TEST_F(CompiledFont, CursorIsTheBarOfTheBottomRow) {
  for (int column = 1; column <= 12; ++column)
    EXPECT_EQ(Byte(CursorGlyph, column + 1), 0x01) << "column " << column;
}

// Showing and then hiding the cursor leaves a dot p as p AND NOT q, q being the
// cursor's dot there: a glyph that shares a dot with the cursor loses it.
TEST_F(CompiledFont, CursorPassingOverLeavesEveryGlyphWhole) {
  for (int glyph = 1; glyph <= 96; ++glyph) {
    if (glyph == CursorGlyph) continue;
    for (int column = 1; column <= 12; ++column) {
      std::uint8_t dots = Byte(glyph, column + 1);
      EXPECT_EQ(dots & ~Byte(CursorGlyph, column + 1), dots)
          << "glyph " << glyph << " column " << column;
    }
    EXPECT_FALSE(RowInked(glyph, 8)) << "glyph " << glyph;
  }
}

// Printed glyphs stand column against column, so the last one stays blank.
TEST_F(CompiledFont, NeighboursNeverTouch) {
  for (int glyph = 1; glyph <= 96; ++glyph) {
    if (glyph == CursorGlyph) continue;
    for (int row = 1; row <= 8; ++row) EXPECT_FALSE(Ink(glyph, row, 12)) << "glyph " << glyph;
  }
}

TEST_F(CompiledFont, OnlySpaceIsBlank) {
  for (int glyph = 1; glyph <= 96; ++glyph)
    EXPECT_EQ(TopRow(glyph) == 0, glyph == GlyphOf(' ')) << "glyph " << glyph;
}

TEST_F(CompiledFont, CapitalsAndDigitsStandOnRowsOneToSix) {
  // Д Ц Щ reach down to row 7.
  const std::string_view descenders = "DUQ";
  for (int glyph = 1; glyph <= 63; glyph += 2) {
    bool descends = descenders.find(static_cast<char>(State.GlyphToKey[glyph])) != descenders.npos;
    EXPECT_EQ(TopRow(glyph), 1) << "capital " << glyph;
    EXPECT_EQ(BottomRow(glyph), descends ? 7 : 6) << "capital " << glyph;
  }
  for (char digit = '0'; digit <= '9'; ++digit) {
    EXPECT_EQ(TopRow(GlyphOf(digit)), 1) << digit;
    EXPECT_EQ(BottomRow(GlyphOf(digit)), 6) << digit;
  }
}

TEST_F(CompiledFont, SmallLettersStandOnRowsThreeToSix) {
  struct Exception {
    char key;
    int top, bottom;
  };
  // б rises to the capitals' height, й carries its breve on row 1, д ц щ р у reach
  // down to row 7 and ф rises and descends.
  const Exception exceptions[] = {{'b', 1, 6}, {'\'', 1, 6}, {'d', 3, 7}, {'u', 3, 7},
                                  {'q', 3, 7}, {'p', 3, 7},  {'y', 3, 7}, {'f', 2, 7}};
  for (int glyph = 2; glyph <= 64; glyph += 2) {
    int top = 3, bottom = 6;
    for (const Exception& e : exceptions)
      if (GlyphOf(e.key) == glyph) top = e.top, bottom = e.bottom;
    EXPECT_EQ(TopRow(glyph), top) << "small letter " << glyph;
    EXPECT_EQ(BottomRow(glyph), bottom) << "small letter " << glyph;
    EXPECT_TRUE(RowInked(glyph, 3) && RowInked(glyph, 6)) << "small letter " << glyph;
  }
}

}  // namespace
