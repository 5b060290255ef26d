// What every glyph shows: one character each, the letters in their pairs and the other
// glyphs as the characters of their keys.
#include "charset/glyph_characters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charset/layout_tables.h"
#include "support/program_start.h"

namespace {

class GlyphCharacters : public ::testing::Test {
 protected:
  void SetUp() override { StartProgram({.LayoutTables = true}); }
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

// The guide's layout section, every pair of a typed word and what it gives in its
// lists, its examples and its keyboard ("key:" over "gives:"), as the program has it.
TEST_F(GlyphCharacters, TheGuideTellsTheLayoutAsItIs) {
  std::ifstream file(GUIDE);
  std::stringstream whole;
  whole << file.rdbuf();
  std::string text = whole.str();
  std::size_t from = text.find("2. The acoustic-visual layout"), to = text.find("3. The keys");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  std::istringstream section(text.substr(from, to - from));

  auto words = [](const std::string& line) {
    std::vector<std::string> found;
    std::istringstream in(line);
    for (std::string word; in >> word;) found.push_back(word);
    return found;
  };
  auto typed = [this](std::string_view keys) {
    std::string shown;
    for (char k : keys)
      AppendUtf8(shown, GlyphCharacter(State.KeyToGlyph[static_cast<unsigned char>(k)]));
    return shown;
  };
  auto ascii = [](const std::string& word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return c > 32 && c < 127; });
  };
  int pairs = 0, keys = 0;
  std::string previous;
  for (std::string line; std::getline(section, line); previous = line) {
    std::vector<std::string> list = words(line);
    if (!list.empty() && list[0] == "gives:") {
      std::vector<std::string> above = words(previous);
      ASSERT_EQ(above.size(), list.size()) << line;
      for (std::size_t i = 1; i < list.size(); ++i, ++keys)
        EXPECT_EQ(typed(above[i]), list[i]) << "the key " << above[i];
      continue;
    }
    // Pairs from the start of the line, up to the first words that are not one.
    for (std::size_t i = 0; i + 1 < list.size() && ascii(list[i]) && !ascii(list[i + 1]); i += 2) {
      if (list[i] == "key:") break;
      EXPECT_EQ(typed(list[i]), list[i + 1]) << line;
      ++pairs;
    }
  }
  EXPECT_EQ(keys, 13 + 13 + 13 + 11 + 10) << "the keyboard's rows, the top one shifted too";
  EXPECT_GE(pairs, 30) << "the lists and the examples";
}

}  // namespace
