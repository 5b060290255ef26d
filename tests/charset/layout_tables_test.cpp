/*
 * Checks the two layout tables, KeyToGlyph and GlyphToKey, against a layout written out here by
 * hand and against each other. The fixture has StartProgram build them in the shared State before
 * each test, and the tests then only read them.
 */
#include "charset/layout_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "state/program_state.h"
#include "support/program_start.h"

namespace {

class LayoutTables : public ::testing::Test {
 protected:
  void SetUp() override { StartProgram({.LayoutTables = true}); }
};

// The layout read by glyph: the letter pairs (capital odd, small even) for glyphs
// 1..64, then one key each for 65..96 (127 is DEL, the cursor mark).
constexpr std::string_view PairKeys =
    "AaBbVvGgDdEeJjZzNnKkLlMmHhOo{[PpCcTtYyFfXxUuSsWwQq}]_-+=~`IiRr;'";
// The DEL at index 14 belongs to glyph 65 + 14 = 79, the cursor mark. The hex escape ends there
// because the backslash after it is no hex digit.
constexpr std::string_view SingleKeys = "1234567890,. /\x7f\":()#@$%!^&*\\|<>?";

TEST_F(LayoutTables, EveryGlyphHasTheKeyOfTheLayout) {
  // The sizes come first because the loop indexes both strings: glyph 64 takes the last pair key,
  // glyph 65 the first single key.
  ASSERT_EQ(PairKeys.size(), 64u);
  ASSERT_EQ(SingleKeys.size(), 32u);
  for (int g = 1; g <= 96; ++g) {
    char key = g <= 64 ? PairKeys[static_cast<std::size_t>(g - 1)]
                       : SingleKeys[static_cast<std::size_t>(g - 65)];
    EXPECT_EQ(State.GlyphToKey[g], static_cast<KeyCode>(key)) << "glyph " << g;
    EXPECT_EQ(State.KeyToGlyph[static_cast<KeyCode>(key)], g) << "key " << key;
  }
}

TEST_F(LayoutTables, AreOneToOneAndExactInverses) {
  std::set<int> glyphs;
  for (int k = 32; k <= 127; ++k) {
    GlyphCode g = State.KeyToGlyph[k];
    // The range has to hold before g serves as an index into GlyphToKey, whose bounds are 1 and
    // 96.
    ASSERT_GE(g, 1);
    ASSERT_LE(g, 96);
    glyphs.insert(g);
    EXPECT_EQ(State.GlyphToKey[g], k);
  }
  // 96 keys giving 96 different glyphs leave no glyph out and none used twice.
  EXPECT_EQ(glyphs.size(), 96u);
  for (int g = 1; g <= 96; ++g) EXPECT_EQ(State.KeyToGlyph[State.GlyphToKey[g]], g);
}

TEST_F(LayoutTables, OnlyDelGivesTheCursorMark) {
  for (int k = 32; k <= 126; ++k) EXPECT_NE(State.KeyToGlyph[k], CursorGlyph) << "key " << k;
  EXPECT_EQ(State.KeyToGlyph[127], CursorGlyph);
  EXPECT_EQ(State.GlyphToKey[CursorGlyph], 127);
}

TEST_F(LayoutTables, LettersPairCapitalOddSmallEven) {
  for (int k = 'A'; k <= 'Z'; ++k) {
    GlyphCode capital = State.KeyToGlyph[k];
    EXPECT_EQ(capital % 2, 1) << static_cast<char>(k);
    // A small letter's code is 32 above its capital's: Q is 81 on glyph 49, q is 113 on glyph 50.
    EXPECT_EQ(State.KeyToGlyph[k + 32], capital + 1) << static_cast<char>(k);
  }
}

TEST_F(LayoutTables, NotableKeys) {
  struct Case {
    char key;
    int glyph;
  } cases[] = {{' ', 77},  {'A', 1},  {'a', 2},  {'Q', 49}, {'q', 50}, {';', 63},
               {'\'', 64}, {':', 81}, {'"', 80}, {'9', 73}, {'0', 74}, {'1', 65}};
  for (const Case& c : cases)
    EXPECT_EQ(State.KeyToGlyph[static_cast<KeyCode>(c.key)], c.glyph) << c.key;
}

}  // namespace
