// What every glyph shows: one character each, the letters in their pairs and the other
// glyphs as the characters of their keys.
#include "charset/glyph_characters.h"

#include <gtest/gtest.h>

#include <set>

#include "charset/layout_tables.h"

namespace {

class GlyphCharacters : public ::testing::Test {
 protected:
  void SetUp() override {
    State = {};
    BuildLayoutTables();
  }
};

TEST_F(GlyphCharacters, AgreeWithTheLayout) {
  std::set<char32_t> seen;
  for (int g = 1; g <= 96; ++g) {
    char32_t c = GlyphCharacter(static_cast<GlyphCode>(g));
    EXPECT_TRUE(seen.insert(c).second) << "glyph " << g << " shows what another shows";
    if (g <= 64 && g % 2 == 1) {
      // A capital of А..Я and its small letter on the next glyph, typed by the
      // capital and small key of one pair.
      EXPECT_TRUE(c >= U'А' && c <= U'Я') << g;
      EXPECT_EQ(GlyphCharacter(static_cast<GlyphCode>(g + 1)), c + 0x20) << g;
    } else if (g == CursorGlyph) {
      EXPECT_EQ(c, U'\u2581');
      EXPECT_EQ(State.GlyphToKey[g], 127);
    } else if (g > 64) {
      EXPECT_EQ(c, State.GlyphToKey[g]) << "glyph " << g << " shows its key";
    }
  }
  EXPECT_EQ(GlyphCharacter(63), U'Й');
  EXPECT_EQ(GlyphCharacter(State.KeyToGlyph['A']), U'А');
  EXPECT_EQ(GlyphCharacter(State.KeyToGlyph[';']), U'Й');
}

TEST_F(GlyphCharacters, KeyShowingFindsTheKeyOfEachCharacter) {
  for (int k = 32; k <= 127; ++k)
    EXPECT_EQ(KeyShowing(GlyphCharacter(State.KeyToGlyph[k])), k) << k;
  EXPECT_EQ(KeyShowing(U'Ё'), 'E');
  EXPECT_EQ(KeyShowing(U'ё'), 'e');
  for (char32_t c : {U'A', U'-', U'\t', U'\n', U'\u2713', char32_t{0}})
    EXPECT_EQ(KeyShowing(c), 0) << static_cast<unsigned>(c);
}

}  // namespace
