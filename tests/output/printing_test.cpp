/*
 * Compares what the program sends to its printer, byte for byte, with strings built here from the
 * same glyph font and key table. The fixture points the printer at a scratch file, fills the font
 * and builds the layout tables; a test then sets up lines in the shared State, prints, and reads
 * the file back through Printed, which closes the stream first. Other tests pin the layout's
 * numbers, compare the guide's wording with them, and point the printer setting at a pipe or at
 * places that fail.
 */
#include "output/printing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "captured_output.h"
#include "charset/layout_tables.h"
#include "e2e/run_program.h"
#include "editor/document.h"
#include "screen_fixture.h"
#include "support/program_start.h"

namespace {

// The expected command for one glyph: ESC L, the column count as low and high byte (12 + 256 * 0),
// then font columns 2 to 13, 16 bytes in all.
std::string Glyph(int g) {
  std::string command = "\x1bL\x0c";
  command += '\0';
  for (int c = 2; c <= 13; ++c)
    command += static_cast<char>(State.GlyphFont[g][static_cast<std::size_t>(c)]);
  return command;
}

// Needs the layout tables built, since it looks each key up in KeyToGlyph.
std::string GlyphsOf(std::string_view keys) {
  std::string out;
  for (char k : keys) out += Glyph(State.KeyToGlyph[static_cast<KeyCode>(k)]);
  return out;
}

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    printer_ = ScratchDir() + "/printer";
    StartProgram({.Printer = printer_});
    // Expected strings read this same font, so both sides of a comparison use the glyphs set here.
    for (int g = 1; g <= 96; ++g) State.GlyphFont[g] = TestGlyph(g);
    BuildLayoutTables();
  }
  // Some tests change this setting; without the reset it would carry over into the next test.
  void TearDown() override { UseSetting("ZYLK3_PRINTER", ""); }

  // Fills TextLines from index 1, as the document counts its lines. Keys are appended at the
  // present Length, so the lines must be empty beforehand; a second call in one test would add to
  // the first.
  void Document(std::initializer_list<std::string_view> lines) {
    std::uint16_t n = 0;
    for (std::string_view line : lines) {
      ++n;
      for (char c : line)
        State.TextLines[n].Keys[State.TextLines[n].Length++] = static_cast<KeyCode>(c);
    }
    State.LineCount = n;
  }
  std::string Printed() {
    // Closed before reading, so that bytes still held by the stream are in the file; a later print
    // opens it again.
    State.PrinterStream.Close();
    return ReadFile(printer_);
  }
  std::string printer_;
};

// The printed page as the printer's bytes define it, whatever the names in the code say.
TEST(PrintLayout, IsTheNumbersOfThePrintedPage) {
  // The other tests build their expectations from these constants, so a changed margin would shift
  // both sides and pass there. Here the numbers are written out.
  const struct {
    const char* name;
    long value, number;
  } cases[] = {
      {"DocumentMargin", DocumentMargin, 13},
      {"ChartMargin", ChartMargin, 18},
      {"LinesBetweenGaps", LinesBetweenGaps, 60},
      {"GapLines", GapLines, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.number) << c.name;
}

// The guide's section on printing tells the layout as the program prints it.
TEST(PrintLayout, TheGuideTellsItAsItIs) {
  std::ifstream file(GUIDE);
  std::stringstream whole;
  whole << file.rdbuf();
  std::string text;  // every run of white space as one space: the guide's lines wrap anywhere
  std::istringstream words(whole.str());
  for (std::string word; words >> word;) text += (text.empty() ? "" : " ") + word;
  const char* counts[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight"};
  // Guards the index below: counts has nine words, for 0 to 8, and GapLines of 6 picks "six".
  ASSERT_LT(static_cast<std::size_t>(GapLines), std::size(counts));
  const std::string said = "A printed line is " + std::to_string(DocumentMargin) +
                           " spaces of margin, the letters, CR LF; after every " +
                           std::to_string(LinesBetweenGaps) + "th line come " + counts[GapLines] +
                           " empty lines, the gap between pages.";
  EXPECT_NE(text.find(said), std::string::npos) << said;
}

TEST_F(Printing, AnyNumberOfSpacesGoesOut) {
  // Includes both margins, 13 and 18, and the counts on either side of 19 and 32.
  for (std::size_t n : {0u, 1u, 13u, 18u, 19u, 20u, 32u, 33u, 100u}) {
    SendSpaces(n);
    State.PrinterStream.EndJob();
    EXPECT_EQ(Printed(), std::string(n, ' ')) << n;
    // Output is appended to the file, so without emptying it the pass for 13 would read 1 + 13
    // spaces.
    WriteFile(printer_, "");
  }
}

TEST_F(Printing, AGlyphIsEscLTwelveColumns) {
  std::array<std::uint8_t, 16> command = GlyphCommand(33);
  EXPECT_EQ(std::string(command.begin(), command.end()), Glyph(33));
  // Four bytes of header precede the columns, so font column c stands at index c + 2: column 2 at
  // 4, column 13 at 15.
  EXPECT_EQ(command[4], State.GlyphFont[33][2]);
  EXPECT_EQ(command[15], State.GlyphFont[33][13]);
}

TEST_F(Printing, LinesHaveTheMarginAndTheirGlyphs) {
  std::string full(49, 'q');
  Document({"", "A b", full, "\x7f"});
  PrintDocument(UsedLines());
  // A space is glyph 77's bit image; only the margin is printer spaces.
  std::string margin(DocumentMargin, ' ');
  // The empty first line still gets its margin, and DEL prints as the cursor glyph.
  std::string expected = margin + "\r\n" + margin + GlyphsOf("A b") + "\r\n" + margin +
                         GlyphsOf(full) + "\r\n" + margin + Glyph(CursorGlyph) + "\r\n";
  std::string printed = Printed();
  EXPECT_EQ(printed, expected);
}

TEST_F(Printing, SixEmptyLinesFollowEverySixtiethLine) {
  auto lineEnd = [](int n) {
    std::string gap;
    for (int i = 0; i < GapLines; ++i) gap += "\r\n";
    return std::string(DocumentMargin, ' ') + "\r\n" + (n % LinesBetweenGaps == 0 ? gap : "");
  };
  // 60 shows that the gap comes even when no line follows it, 61 that printing goes on after it,
  // and 120 that it comes again.
  for (int count : {60, 61, 120}) {
    State.TextLines = {};
    State.LineCount = static_cast<std::uint16_t>(count);
    std::string expected;
    for (int n = 1; n <= count; ++n) expected += lineEnd(n);
    PrintDocument(UsedLines());
    EXPECT_EQ(Printed(), expected) << count;
    WriteFile(printer_, "");
  }
}

TEST_F(Printing, TheChartSheet) {
  PrintKeyboardChart();
  // Spaces within the keys are sent as glyph images; only the margin before them is printer
  // spaces.
  auto row = [](std::string_view keys) {
    return std::string(ChartMargin, ' ') + GlyphsOf(keys) + "\r\n";
  };
  // The title goes out as plain characters in the printer's own type, while each pair of rows,
  // shifted keys above unshifted, is made of bit images.
  std::string expected =
      "               Cyrillic (Russian) Font Keyboard Equivalents\r\n\r\n" +
      row("  ~ ! @ # $ % ^ & * ( ) _ +") + row("  ` 1 2 3 4 5 6 7 8 9 0 - =") + "\r\n" +
      row("     Q W E R T Y U I O P { }") + row("     q w e r t y u i o p [ ]") + "\r\n" +
      row("      A S D F G H J K L : \"") + row("      a s d f g h j k l ; '") + "\r\n" +
      row("       Z X C V B N M < > ?  |") + row("       z x c v b n m , . /  \\") + "\r\n\r\n\r\n";
  EXPECT_EQ(Printed(), expected);
}

TEST_F(Printing, APrinterCodeLineHasNoMarginAndNoPageGap) {
  Document({"ab", ""});
  State.LineCount = 60;
  std::vector<std::uint8_t> bytes = EncodePrinterCode(std::span(&State.TextLines[1], 60));
  std::string expected = GlyphsOf("ab") + "\r\n";
  for (int n = 2; n <= 60; ++n) expected += "\r\n";
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST_F(Printing, APrinterFileIsAppendedTo) {
  WriteFile(printer_, "before");
  Document({"a"});
  PrintDocument(UsedLines());
  PrintDocument(UsedLines());
  std::string line = std::string(DocumentMargin, ' ') + GlyphsOf("a") + "\r\n";
  EXPECT_EQ(Printed(), "before" + line + line);
}

TEST_F(Printing, APipeTakesEachPrintAsAJob) {
  std::string jobs = printer_ + ".jobs";
  // The text after the bar is a shell command; it writes "job" only once cat has seen the end of
  // its input, so the jobs file counts finished prints.
  std::string setting = "|cat >> " + printer_ + "; echo job >> " + jobs;
  UseSetting("ZYLK3_PRINTER", setting);
  Document({"ab"});
  CapturedOutput output;
  PrintDocument(UsedLines());
  PrintKeyboardChart();
  EXPECT_EQ(output.Bells(), 0);
  // Read straight after printing, so each print must have waited for its command to end.
  EXPECT_EQ(ReadFile(jobs), "job\njob\n");
  // 13 spaces of margin, two glyphs of 16 bytes and CR LF: 47 bytes, before the chart begins.
  EXPECT_EQ(ReadFile(printer_).substr(0, DocumentMargin + 32 + 2),
            std::string(DocumentMargin, ' ') + GlyphsOf("ab") + "\r\n");
}

TEST_F(Printing, APrintThePrinterDoesNotTakeIsAFailure) {
  Document({"abc"});
  EXPECT_TRUE(PrintDocument(UsedLines()));
  EXPECT_TRUE(PrintKeyboardChart());
  // Four ways to fail: a device that refuses writes as if full, a command that exits with an
  // error, one that does not exist, and a file in a missing directory.
  for (const char* setting :
       {"/dev/full", "|exit 3", "|no-such-command-here 2>/dev/null", "/no/such/dir/lpt1"}) {
    UseSetting("ZYLK3_PRINTER", setting);
    // A new device before each print, so that a failure comes from the setting and not from a
    // state the print before left behind.
    State.PrinterStream = PrinterDevice{};
    EXPECT_FALSE(PrintDocument(UsedLines())) << setting;
    State.PrinterStream = PrinterDevice{};
    EXPECT_FALSE(PrintKeyboardChart()) << setting;
  }
}

}  // namespace
