// The font file that the build makes from data/glyphs.txt, read as the program reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"
#include "state/program_state.h"
#include "support/program_start.h"

namespace {

class CompiledFont : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream file("zylk3.typ", std::ios::binary);
    Bytes.assign(std::istreambuf_iterator<char>(file), {});
    ASSERT_EQ(Bytes.size(), 1440u) << "zylk3.typ in the build directory";
    StartProgram({.LayoutTables = true});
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
  // The dots in which two glyphs differ, the second moved by up to one dot each way:
  // the best a reader can line them up, seeing the shape and not where it stands.
  int DotsApart(int one, int other) const {
    auto inkAt = [this](int glyph, int row, int column) {
      return row >= 1 && row <= 8 && column >= 1 && column <= 12 && Ink(glyph, row, column);
    };
    int fewest = 2 * 96;
    for (int down = -1; down <= 1; ++down)
      for (int right = -1; right <= 1; ++right) {
        int differing = 0;
        for (int row = 0; row <= 9; ++row)
          for (int column = 0; column <= 13; ++column)
            differing += inkAt(one, row, column) != inkAt(other, row - down, column - right);
        fewest = std::min(fewest, differing);
      }
    return fewest;
  }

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

// A reader tells every two letters of one case apart, and every capital from every
// digit, by 5 dots at least. Only pairs that differ by a mark of their own are nearer:
// Щ's tail, Й's breve and р's descender, of 3 dots or more.
TEST_F(CompiledFont, NoTwoLettersAreMistakenForEachOther) {
  const char32_t marked[][2] = {
      {U'Ш', U'Щ'}, {U'ш', U'щ'}, {U'И', U'Й'}, {U'и', U'й'}, {U'о', U'р'}};
  auto name = [](int glyph) {
    std::string text;
    AppendUtf8(text, GlyphCharacter(static_cast<GlyphCode>(glyph)));
    return text;
  };
  auto check = [&](int one, int other) {
    char32_t a = GlyphCharacter(static_cast<GlyphCode>(one)),
             b = GlyphCharacter(static_cast<GlyphCode>(other));
    bool isMarked = std::any_of(std::begin(marked), std::end(marked), [&](const auto& pair) {
      return (pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a);
    });
    EXPECT_GE(DotsApart(one, other), isMarked ? 3 : 5) << name(one) << " and " << name(other);
  };
  for (int one = 1; one <= 64; ++one)
    for (int other = one + 2; other <= 64; other += 2) check(one, other);
  for (int capital = 1; capital <= 63; capital += 2)
    for (char digit = '0'; digit <= '9'; ++digit) check(capital, GlyphOf(digit));
}

}  // namespace
