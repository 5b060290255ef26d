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

LineString LineOf(std::string_view keys) {
  LineString line;
  for (char k : keys) line.Keys[line.Length++] = static_cast<KeyCode>(k);
  return line;
}

std::string KeysIn(const LineString& line) {
  return {reinterpret_cast<const char*>(line.Keys.data()), line.Length};
}

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(GlyphText, EveryKeyGoesToTextAndBack) {
  std::string keys;
  for (int k = 32; k <= 127; ++k) keys += static_cast<char>(k);
  std::vector<LineString> lines{LineOf(keys.substr(0, 49)), LineOf(""), LineOf(keys.substr(49))};

  std::string text = DocumentText(lines);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_TRUE(text.starts_with(" !\"#$%&й()*Ь,ы./"));  // keys 32..47
  EXPECT_TRUE(text.ends_with("ЪЭ\u2581\n")) << "}, ~ and DEL end the last line";

  TextDocument back = ReadDocumentText(text, false);
  ASSERT_FALSE(back.Fault) << back.Fault->Message;
  ASSERT_EQ(back.Lines.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(KeysIn(back.Lines[i]), KeysIn(lines[i])) << i;
  EXPECT_EQ(DocumentText(back.Lines), text);
}

TEST_F(GlyphText, LinesEndAtLfWithOrWithoutCr) {
  struct Case {
    std::string_view text;
    std::vector<std::string> keys;
  } cases[] = {
      {"", {}},         {"\n", {""}}, {"Аб\n\nв", {"Ab", "", "v"}}, {"Аб\r\nв\r\n", {"Ab", "v"}},
      {"  \n", {"  "}},
  };
  for (const Case& c : cases) {
    TextDocument document = ReadDocumentText(c.text, false);
    ASSERT_FALSE(document.Fault) << c.text;
    ASSERT_EQ(document.Lines.size(), c.keys.size()) << c.text;
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      EXPECT_EQ(KeysIn(document.Lines[i]), c.keys[i]) << c.text;
  }
}

TEST_F(GlyphText, YoIsTakenAsYeAndCounted) {
  TextDocument document = ReadDocumentText("аб\nЁж ё\n", false);
  ASSERT_FALSE(document.Fault);
  EXPECT_EQ(KeysIn(document.Lines[1]), "Ej e");
  EXPECT_EQ(document.YoCount, 2u);
  EXPECT_EQ(document.FirstYo.Line, 2u);
  EXPECT_EQ(document.FirstYo.Column, 1u);
}

TEST_F(GlyphText, FaultsNameLineAndCharacter) {
  std::string long50 = Repeat("а", 50);
  std::string lines301 = Repeat("а\n", 301);
  struct Case {
    std::string text;
    bool wrap;
    std::size_t line, column;
    std::string_view message;
  } cases[] = {
      {"аб\nвAг\n", false, 2, 2, "'A' (U+0041) is shown by no glyph"},
      {"а\tб", false, 1, 2, "U+0009 is shown by no glyph"},
      {"а\rб", false, 1, 2, "U+000D"},
      {"аб\xD0", false, 1, 3, "not UTF-8"},          // a character cut short
      {"\xC0\x80", false, 1, 1, "not UTF-8"},        // an overlong form
      {"жж\xED\xA0\x80", false, 1, 3, "not UTF-8"},  // a surrogate
      {"\x80", false, 1, 1, "not UTF-8"},
      {long50, false, 1, 50, "more than 49 characters"},
      {long50, true, 1, 50, "no space to break them at"},
      {lines301, false, 301, 1, "more than 300 lines"},
      {Repeat("а\n", 299) + Repeat("б ", 30), true, 300, 51, "more than 300 lines"},
  };
  for (const Case& c : cases) {
    TextDocument document = ReadDocumentText(c.text, c.wrap);
    ASSERT_TRUE(document.Fault) << c.message;
    EXPECT_EQ(document.Fault->Place.Line, c.line) << c.message;
    EXPECT_EQ(document.Fault->Place.Column, c.column) << c.message;
    EXPECT_NE(document.Fault->Message.find(c.message), std::string::npos)
        << document.Fault->Message;
  }
  EXPECT_FALSE(ReadDocumentText(Repeat("а", 49) + "\n" + Repeat("а\n", 299), false).Fault);
}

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
    TextDocument document = ReadDocumentText(c.text, true);
    ASSERT_FALSE(document.Fault) << document.Fault->Message;
    ASSERT_EQ(document.Lines.size(), c.keys.size()) << c.text;
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      EXPECT_EQ(KeysIn(document.Lines[i]), c.keys[i]) << c.text << " piece " << i;
  }
}

}  // namespace
