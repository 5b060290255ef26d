// The text form of documents, both ways.
#include "document_text/glyph_text.h"

#include <gtest/gtest.h>

#include <string>

#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"
#include "support/program_start.h"

namespace {

class GlyphText : public ::testing::Test {
 protected:
  void SetUp() override { StartProgram({.LayoutTables = true}); }
};

// Takes at most 49 keys, the size of Keys; the length is not checked here.
LineString LineOf(std::string_view keys) {
  LineString line;
  for (char k : keys) line.Keys[line.Length++] = static_cast<KeyCode>(k);
  return line;
}

// Compares by Length, so whatever lies in Keys beyond the line's end does not count.
std::string KeysIn(const LineString& line) {
  return {reinterpret_cast<const char*>(line.Keys.data()), line.Length};
}

// Repeats a string and not a char, because a Cyrillic letter takes two bytes in UTF-8.
std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(GlyphText, EveryKeyGoesToTextAndBack) {
  std::string keys;
  for (int k = 32; k <= 127; ++k) keys += static_cast<char>(k);
  // The 96 keys do not fit one line: 32..80 fill the first with 49, and 81..127 make a third of
  // 47. The empty line between them must survive the round trip too.
  std::vector<LineString> lines{LineOf(keys.substr(0, 49)), LineOf(""), LineOf(keys.substr(49))};

  std::string text = DocumentText(lines);
  // The last line gets its LF like the others, so three lines give three.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_TRUE(text.starts_with(" !\"#$%&й()*Ь,ы./"));  // keys 32..47
  EXPECT_TRUE(text.ends_with("ЪЭ\u2581\n")) << "}, ~ and DEL end the last line";

  TextDocument back = ReadDocumentText(text, {});
  ASSERT_FALSE(back.Fault) << back.Fault->Message;
  ASSERT_EQ(back.Lines.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(KeysIn(back.Lines[i]), KeysIn(lines[i])) << i;
  EXPECT_EQ(DocumentText(back.Lines), text);
}

TEST_F(GlyphText, LinesEndAtLfWithOrWithoutCr) {
  // An LF ends a line and does not begin another: no text gives no lines, a lone LF gives one
  // empty line, and a last line without LF still counts. The CR of a CR LF pair is dropped, while
  // spaces at a line's end stay.
  struct Case {
    std::string_view text;
    std::vector<std::string> keys;
  } cases[] = {
      {"", {}},         {"\n", {""}}, {"Аб\n\nв", {"Ab", "", "v"}}, {"Аб\r\nв\r\n", {"Ab", "v"}},
      {"  \n", {"  "}},
  };
  for (const Case& c : cases) {
    TextDocument document = ReadDocumentText(c.text, {});
    ASSERT_FALSE(document.Fault) << c.text;
    ASSERT_EQ(document.Lines.size(), c.keys.size()) << c.text;
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      EXPECT_EQ(KeysIn(document.Lines[i]), c.keys[i]) << c.text;
  }
}

TEST_F(GlyphText, YoIsTakenAsYeAndCounted) {
  TextDocument document = ReadDocumentText("аб\nЁж ё\n", {});
  ASSERT_FALSE(document.Fault);
  EXPECT_EQ(KeysIn(document.Lines[1]), "Ej e");
  EXPECT_EQ(document.YoCount, 2u);
  EXPECT_EQ(document.FirstYo.Line, 2u);
  EXPECT_EQ(document.FirstYo.Column, 1u);
}

TEST_F(GlyphText, FaultsNameLineAndCharacter) {
  std::string long50 = Repeat("а", 50);
  std::string lines301 = Repeat("а\n", 301);
  // As it stands, a reading refuses long lines and characters without a glyph; Wrap breaks the
  // former and PassOver leaves out the latter.
  constexpr TextReading plain{}, wrap{.Wrap = true}, passing{.PassOver = true};
  struct Case {
    std::string text;
    TextReading how;
    std::size_t line, column;
    std::string_view message;
  } cases[] = {
      {"аб\nвAг\n", plain, 2, 2, "'A' (U+0041) is shown by no glyph"},
      {"а\tб", plain, 1, 2, "U+0009 is shown by no glyph"},
      {"а\rб", plain, 1, 2, "U+000D"},
      {"аб\xD0", plain, 1, 3, "not UTF-8"},          // a character cut short
      {"\xC0\x80", plain, 1, 1, "not UTF-8"},        // an overlong form
      {"жж\xED\xA0\x80", plain, 1, 3, "not UTF-8"},  // a surrogate
      {"\x80", plain, 1, 1, "not UTF-8"},
      {long50, plain, 1, 50, "more than 49 characters"},
      {long50, wrap, 1, 50, "no space to break them at"},
      {lines301, plain, 301, 1, "more than 300 lines"},
      {Repeat("а\n", 299) + Repeat("б ", 30), wrap, 300, 51, "more than 300 lines"},
      // Passing over what no glyph shows, the rest is held to the same rules, and a
      // place is still the text's own character.
      {";A" + long50, passing, 1, 52, "more than 49 characters"},
      {"x;" + Repeat("а", 49) + "\xFF", passing, 1, 52, "not UTF-8"},
      {"\t;" + Repeat("а\n", 301), passing, 301, 1, "more than 300 lines"},
      {"Z " + Repeat("б", 50),
       {.Wrap = true, .PassOver = true},
       1,
       52,
       "no space to break them at"},
  };
  for (const Case& c : cases) {
    TextDocument document = ReadDocumentText(c.text, c.how);
    // Stops the test here when there is no fault, since the lines below look into it.
    ASSERT_TRUE(document.Fault) << c.message;
    EXPECT_EQ(document.Fault->Place.Line, c.line) << c.message;
    EXPECT_EQ(document.Fault->Place.Column, c.column) << c.message;
    EXPECT_NE(document.Fault->Message.find(c.message), std::string::npos)
        << document.Fault->Message;
  }
  // Exactly at both limits, a line of 49 characters and 1 + 299 = 300 lines, the text is taken.
  EXPECT_FALSE(ReadDocumentText(Repeat("а", 49) + "\n" + Repeat("а\n", 299), {}).Fault);
}

TEST_F(GlyphText, PassOverLeavesOutWhatNoGlyphShowsAndCountsIt) {
  TextDocument document = ReadDocumentText("а;б\n\tв;\n;;\nЁ\n", {.PassOver = true});
  ASSERT_FALSE(document.Fault) << document.Fault->Message;
  ASSERT_EQ(document.Lines.size(), 4u);
  EXPECT_EQ(KeysIn(document.Lines[0]), "ab");
  EXPECT_EQ(KeysIn(document.Lines[1]), "v");
  EXPECT_EQ(KeysIn(document.Lines[2]), "") << "a line of nothing a glyph shows stays, empty";
  EXPECT_EQ(KeysIn(document.Lines[3]), "E");
  // One on the first line, a tab and a semicolon on the second, two on the third: 1 + 2 + 2 = 5.
  EXPECT_EQ(document.PassedCount, 5u);
  EXPECT_EQ(document.FirstPassed, U';');
  EXPECT_EQ(document.FirstPassedPlace.Line, 1u);
  EXPECT_EQ(document.FirstPassedPlace.Column, 2u);
  EXPECT_EQ(PassedNote(document),
            "note: ';' (U+003B) and every other character that no glyph of the font shows were "
            "passed over (5 in all)");
  EXPECT_EQ(document.YoCount, 1u) << "Ё is still Е, not passed over";
  // The same character that was passed over above is a fault in a plain reading.
  EXPECT_EQ(ReadDocumentText("а;б", {}).Fault->Place.Column, 2u) << "refused unless asked";
}

// The space at a break is dropped, and a piece that fits is left as it is. Sixty letters each
// followed by a space make 120 characters: the breaks fall on the spaces in columns 50 and 100,
// giving two pieces of 49, and the last 20 characters keep their closing space. With two words of
// 10 and one of 40, the break is at column 22, so the first piece has 21 characters. A line whose
// only space comes first gives an empty piece before the 49 letters.
TEST_F(GlyphText, WrapBreaksAtTheLastSpaceThatLeavesAtMost49) {
  std::string a49 = Repeat("а", 49), a10 = Repeat("а", 10), k49 = Repeat("a", 49);
  struct Case {
    std::string text;
    std::vector<std::string> keys;
  } cases[] = {
      {a49, {k49}},              // no break needed
      {a49 + " б", {k49, "b"}},  // the space in column 50
      {a10 + " " + a10 + " " + Repeat("в", 40),
       {Repeat("a", 10) + " " + Repeat("a", 10), Repeat("v", 40)}},
      {Repeat("а ", 60), {Repeat("a ", 24) + "a", Repeat("a ", 24) + "a", Repeat("a ", 10)}},
      {" " + Repeat("б", 49), {"", Repeat("b", 49)}},  // the only space comes first
  };
  for (const Case& c : cases) {
    TextDocument document = ReadDocumentText(c.text, {.Wrap = true});
    ASSERT_FALSE(document.Fault) << document.Fault->Message;
    // The number of pieces must agree before the loop uses the expected count to index the lines.
    ASSERT_EQ(document.Lines.size(), c.keys.size()) << c.text;
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      EXPECT_EQ(KeysIn(document.Lines[i]), c.keys[i]) << c.text << " piece " << i;
  }
}

}  // namespace
