// The text of printer streams read back from their glyphs' bit images.
#include "document_text/printer_text.h"

#include <gtest/gtest.h>

#include <string>

#include "charset/glyph_characters.h"
#include "charset/glyph_font.h"
#include "charset/layout_tables.h"
#include "e2e/run_program.h"
#include "output/printing.h"
#include "support/program_start.h"
#include "tools/zylk3tool/document_input.h"

namespace {

using namespace std::string_literals;

// Checks the reader of printer streams by making streams whose text is known (whole prints,
// printer-code saves, the keyboard chart, single glyph commands and bytes written by hand) and
// comparing the lines, counts and positions it gives back. The fixture must first fill State with
// the layout tables and the glyph font, because the expected text comes from them and the reader
// matches images against that same font. The last test does without State: it drives the built
// editor and zylk3tool over files in a scratch directory.
class PrinterText : public ::testing::Test {
 protected:
  void SetUp() override {
    StartProgram({.LayoutTables = true});
    // A fatal failure here keeps the test body from running. The font is read afresh for each
    // test, so one that alters State.GlyphFont does not disturb the next.
    ASSERT_EQ(ReadGlyphFontFile(BuildDir() + "/zylk3.typ", State.GlyphFont).ShortGlyph, 0);
  }
};

// The characters are taken as key codes, not as the glyphs they show. There is no check of the
// length: callers pass 49 keys at most.
LineString LineOf(std::string_view keys) {
  LineString line;
  for (char k : keys) line.Keys[line.Length++] = static_cast<KeyCode>(k);
  return line;
}

// Each line is converted alone and loses its last character, the line end, so spaces at the end of
// a line stay and an empty line becomes an empty string.
std::vector<std::string> TextLinesOf(const std::vector<LineString>& lines) {
  std::vector<std::string> text;
  for (const LineString& line : lines) {
    std::string one = DocumentText(std::span(&line, 1));
    text.push_back(one.substr(0, one.size() - 1));
  }
  return text;
}

std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

std::string Glyph(GlyphCode g) {
  std::array<std::uint8_t, 16> command = GlyphCommand(g);
  return {command.begin(), command.end()};
}

TEST_F(PrinterText, APrintAndAPrinterCodeSaveGiveTheDocumentsLines) {
  std::string keys;
  for (int k = 32; k <= 127; ++k) keys += static_cast<char>(k);
  // Every glyph, spaces at either end, and empty lines: among them those after line 60,
  // which a print's page gap comes before.
  auto document = [&](std::size_t count) {
    std::vector<LineString> lines;
    for (std::size_t n = 1; n <= count; ++n) {
      std::string_view line = n % 3 == 0   ? std::string_view(keys).substr(0, 49)
                              : n % 3 == 1 ? std::string_view(keys).substr(49)
                                           : "  two  ";
      lines.push_back(LineOf(n % 7 == 0 || (n > 60 && n < 68) ? "" : line));
    }
    return lines;
  };
  // A printed page takes 60 lines, so 59, 60 and 61 lie around the first page gap, and 120 and 121
  // around the second.
  for (std::size_t count : {1u, 59u, 60u, 61u, 70u, 120u, 121u, 300u}) {
    std::vector<LineString> lines = document(count);
    // The leading :: is needed: inside the fixture, PrinterText alone names the fixture class and
    // not the reader's result.
    std::optional<::PrinterText> printed = ReadPrinterText(DocumentPrint(lines));
    ASSERT_TRUE(printed) << count;
    EXPECT_EQ(printed->Lines, TextLinesOf(lines)) << count << " lines printed";
    EXPECT_EQ(printed->NotGlyphs, 0u);
    std::optional<::PrinterText> saved = ReadPrinterText(EncodePrinterCode(lines));
    ASSERT_TRUE(saved) << count;
    EXPECT_EQ(saved->Lines, TextLinesOf(lines)) << count << " lines saved as printer code";
  }
  // Prints appended one after the other, as lpt1.prn gathers them: each its own gaps.
  std::vector<std::uint8_t> both = DocumentPrint(document(10));
  std::vector<std::uint8_t> second = DocumentPrint(document(61));
  both.insert(both.end(), second.begin(), second.end());
  std::vector<std::string> expected = TextLinesOf(document(10));
  for (const std::string& line : TextLinesOf(document(61))) expected.push_back(line);
  EXPECT_EQ(ReadPrinterText(both)->Lines, expected);
}

TEST_F(PrinterText, TheKeyboardChartIsItsTitleAndItsRows) {
  std::vector<std::uint8_t> chart;
  State.PrinterStream = PrinterDevice(chart);
  PrintKeyboardChart();
  // Gives what a row of keys prints: key to glyph, then glyph to its character in UTF-8.
  auto shown = [](std::string_view keys) {
    std::string text;
    for (char k : keys) AppendUtf8(text, GlyphCharacter(State.KeyToGlyph[static_cast<KeyCode>(k)]));
    return text;
  };
  std::vector<std::string> expected{"Cyrillic (Russian) Font Keyboard Equivalents", ""};
  const char* rows[] = {"  ~ ! @ # $ % ^ & * ( ) _ +",   "  ` 1 2 3 4 5 6 7 8 9 0 - =",
                        "     Q W E R T Y U I O P { }",  "     q w e r t y u i o p [ ]",
                        "      A S D F G H J K L : \"",  "      a s d f g h j k l ; '",
                        "       Z X C V B N M < > ?  |", "       z x c v b n m , . /  \\"};
  for (std::size_t i = 0; i < 8; ++i) {
    expected.push_back(shown(rows[i]));
    // An empty line follows each pair of shifted and unshifted rows. With the two added after the
    // loop, the chart ends in three.
    if (i % 2 == 1) expected.push_back("");
  }
  expected.insert(expected.end(), {"", ""});
  std::optional<::PrinterText> printed = ReadPrinterText(chart);
  ASSERT_TRUE(printed);
  EXPECT_EQ(printed->Lines, expected);
  // Four bytes are two spaces and the two bytes of Э, the glyph of the ~ key. Written out, it
  // holds the chart to a known letter and not only to KeyToGlyph.
  EXPECT_EQ(printed->Lines[2].substr(0, 4), "  Э") << "the chart's spaces are its glyphs'";
}

TEST_F(PrinterText, ImagesThatAreNoGlyphsArePassedOverAndNothingElseIsAStream) {
  std::string a = Glyph(1), b = Glyph(2);
  // In the streams, ESC L is followed by the number of columns, low byte first, and then a byte
  // for each column. An image of 11 columns, or of 12 that match no glyph, adds one to notGlyphs
  // and leaves the text around it joined. Plain spaces before the first character are dropped, and
  // a last line needs no line end. Where stream_ is false, the fields after it are not compared.
  struct Case {
    std::string stream;
    bool stream_;
    std::vector<std::string> lines;
    std::size_t notGlyphs;
    bool cutShort;
  } cases[] = {
      {a + "\x1bL\x0b\x00"s + std::string(11, '\x7f') + b + "\r\n", true, {"Аа"}, 1, false},
      {a + "\x1bL\x0c\x00"s + std::string(12, '\x55') + "\r\n" + b, true, {"А", "а"}, 1, false},
      {"   Title " + a + "\r\n\r\n", true, {"Title А", ""}, 0, false},
      {"\r\n\r\n" + a + "\f" + b, true, {"", "", "А", "а"}, 0, false},  // a form feed ends it
      {a + "\r\n" + "\x1bL\x0c\x00\x01\x02"s, true, {"А"}, 0, true},
      {a + "\x1b@\r\n", false, {}, 0, false},   // a code it does not know
      {"plain text\r\n", false, {}, 0, false},  // no image at all
      {"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0\n", false, {}, 0, false},  // UTF-8 text
  };
  for (const Case& c : cases) {
    std::optional<::PrinterText> printed = ReadPrinterText(Bytes(c.stream));
    ASSERT_EQ(printed.has_value(), c.stream_) << c.stream;
    if (!printed) continue;
    EXPECT_EQ(printed->Lines, c.lines) << c.stream;
    EXPECT_EQ(printed->NotGlyphs, c.notGlyphs) << c.stream;
    EXPECT_EQ(printed->CutShort, c.cutShort) << c.stream;
  }
  ::PrinterText noted{{}, 2, true};
  EXPECT_EQ(PrinterTextNote("old.prn", noted),
            "old.prn: note: 2 bit images that are no glyphs of the font were passed over; the "
            "stream ends inside a printer code");
  EXPECT_EQ(PrinterTextNote("old.prn", {}), "");
}

TEST_F(PrinterText, EveryGlyphOfTheFontHasAnImageOfItsOwn) {
  std::string all;
  for (GlyphCode g = 1; g <= 96; ++g) all += Glyph(g);
  std::string expected;
  for (GlyphCode g = 1; g <= 96; ++g) AppendUtf8(expected, GlyphCharacter(g));
  EXPECT_EQ(ReadPrinterText(Bytes(all))->Lines, std::vector<std::string>{expected});
  // Two glyphs of one image could be either: neither is guessed.
  State.GlyphFont[2] = State.GlyphFont[1];
  // The reader sees the changed font at once. Glyph 1 now counts as no glyph, while glyph 3 is
  // still read.
  std::optional<::PrinterText> printed = ReadPrinterText(Bytes(Glyph(1) + Glyph(3)));
  EXPECT_EQ(printed->Lines, std::vector<std::string>{"Б"});
  EXPECT_EQ(printed->NotGlyphs, 1u);
}

TEST_F(PrinterText, EachCharacterIsToldWhereItPrinted) {
  std::vector<std::pair<std::size_t, PrintedCharacter>> placed;
  PrinterTextReader reader([](std::string_view) {},
                           [&](std::size_t page, const PrintedCharacter& c) {
                             placed.push_back({page, c});
                           });
  PrinterInterpreter printer(
      1020, 10, [](const PrintedPage&) {}, [&](const PrintedMark& mark) { reader.Take(mark); });
  printer.Feed(Bytes("  x" + Glyph(1) + std::string(66, '\n') + Glyph(2)));
  printer.Finish();
  // The two spaces move the print position but are not told as characters, so three remain. The
  // check is fatal because the lines below index placed.
  ASSERT_EQ(placed.size(), 3u);
  auto at = [](std::size_t page, int x, int y, char32_t c) { return std::tuple(page, x, y, c); };
  auto told = [&](std::size_t i) {
    return std::tuple(placed[i].first, placed[i].second.X, placed[i].second.Y,
                      placed[i].second.Character);
  };
  // A character is 12 columns wide: two spaces put x at column 24 and the glyph after it at 36.
  // The 66 line feeds fill the form, so the last glyph starts page 1, counted from 0, at column 0.
  EXPECT_EQ(told(0), at(0, 24, 0, U'x'));
  EXPECT_EQ(told(1), at(0, 36, 0, U'А'));
  EXPECT_EQ(told(2), at(1, 0, 0, U'а'));
}

}  // namespace

namespace {

// The editor's own printer-code save, read back by to-text; the editor still refuses it.
TEST(PrinterTextOfTheEditor, ToTextReadsAPrinterCodeSaveAndTheEditorStillRefusesIt) {
  std::string dir = ScratchDir();
  const std::string text = "Привет, мир! Москва\nВторая строка\n\n  конец ▁\n";
  WriteFile(dir + "/letter.txt", text);
  auto tool = [&](std::vector<std::string> args) {
    return RunProgram({.Directory = dir, .Program = ZYLK3TOOL_BINARY, .Args = args});
  };
  ASSERT_EQ(tool({"from-text", "letter.txt", "-o", "letter.zy"}).ExitCode, 0);
  auto editor = [&](const std::string& keys, std::vector<std::string> args) {
    return RunProgram({.Env = {{"ZYLK3_VIDEO", "headless"},
                               {"ZYLK3_ADAPTER", "vga"},
                               {"PATH", BuildDir() + ":/usr/bin:/bin"},
                               {"ZYLK3_KEYS", keys}},
                       .Directory = dir,
                       .Args = args});
  };
  // F7 answered with y writes the printer code to old.prn, which to-text reads next. In the later
  // run the answer n saves the document itself.
  ASSERT_EQ(editor("n{Enter}{F7}yold.prn{Enter} {Esc}y", {"letter.zy"}).ExitCode, 0);
  RunResult read = tool({"to-text", "old.prn"});
  EXPECT_EQ(read.ExitCode, 0) << read.Stderr;
  EXPECT_EQ(read.Stdout, text);
  EXPECT_EQ(read.Stderr, "");
  // F8 of it is "not correct format": the document stays as it was, and saved back whole.
  RunResult saved = editor("n{Enter}{F8}old.prn{Enter} {F7}n{Enter} {Esc}y", {"letter.zy"});
  EXPECT_EQ(saved.ExitCode, 0);
  // Had F8 taken anything from old.prn, the save after it would have put that into letter.zy,
  // which the exit code alone would not show.
  EXPECT_EQ(tool({"to-text", "letter.zy"}).Stdout, text);
}

}  // namespace
