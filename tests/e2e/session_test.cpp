// A whole session as a user has it: type, save, clear, retrieve, print, quit.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_program.h"
#include "output/printing.h"

namespace {

// The printer bytes of one glyph, from the font the program uses.
std::string GlyphCommand(const std::string& font, int glyph) {
  // ESC L starts printer graphics and takes the count of data bytes low byte first: 12, then 0,
  // matching the 12 bytes taken from the font.
  std::string command = std::string("\x1bL\x0c", 3) + '\0';
  // Glyphs count from 1 in records of 15 bytes after the first 2 bytes: glyph 9 begins at 8 * 15 +
  // 2 = 122.
  return command + font.substr(static_cast<std::size_t>((glyph - 1) * 15 + 2), 12);
}

// F4 empties the document before F8 reads the file, so the printed bytes come from the retrieved
// text, its trailing space and empty line included.
TEST(Session, TypeSaveClearRetrievePrintQuit) {
  std::string dir = ScratchDir();
  RunOptions options{.Env = {{"ZYLK3_VIDEO", "headless"},
                             {"ZYLK3_ADAPTER", "vga"},
                             {"PATH", BuildDir() + ":/usr/bin:/bin"},
                             {"ZYLK3_PRINTER", dir + "/printer.out"},
                             {"ZYLK3_KEYS",
                              "n{Enter}"              // 16 lines; past the title screen
                              "Da {Enter}{Enter}Net"  // three lines, one empty, a trailing space
                              "{F7}nletter.zy{Enter}{Enter}"  // saved, any key
                              "{F4}y"                         // cleared
                              "{F8}letter.zy{Enter}"          // retrieved
                              "{F6}"                          // printed
                              "{Esc}y"}},
                     .Directory = dir};
  RunResult run = RunProgram(options);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  // D 9+32, a 2+32, space 77+32; N 17+32, e 12+32, t 36+32.
  EXPECT_EQ(ReadFile(dir + "/letter.zy"), "ZYLK3\r\n)\"m\r\n\r\n1,D\r\n");
  std::string font = ReadFile(BuildDir() + "/zylk3.typ");
  std::string margin(DocumentMargin, ' ');
  // The empty second line still prints its margin and line end.
  std::string printed = margin + GlyphCommand(font, 9) + GlyphCommand(font, 2) +
                        GlyphCommand(font, 77) + "\r\n" + margin + "\r\n" + margin +
                        GlyphCommand(font, 17) + GlyphCommand(font, 12) + GlyphCommand(font, 36) +
                        "\r\n";
  EXPECT_EQ(ReadFile(dir + "/printer.out"), printed);
  EXPECT_EQ(run.Stdout,
            "\r\nYour graphics system has been detected as VGA color.\r\n"
            "Default page size is 16 lines. Do you wish 32 lines (Y/N) [N] ? ");
}

TEST(Session, PrintsTheKeyboardChartWhateverTheDocument) {
  std::string dir = ScratchDir();
  // No printer is named in this environment, so the output is looked for in lpt1.prn in the folder
  // the program runs in.
  auto chart = [&](const std::string& typed) {
    RunOptions options{.Env = {{"ZYLK3_VIDEO", "headless"},
                               {"ZYLK3_ADAPTER", "cga"},
                               {"PATH", BuildDir() + ":/usr/bin:/bin"},
                               {"ZYLK3_KEYS", "{Enter}" + typed + "{F9}{Esc}y"}},
                       .Directory = dir};
    EXPECT_EQ(RunProgram(options).ExitCode, 0);
    std::string bytes = ReadFile(dir + "/lpt1.prn");
    // Removed so that the second run cannot pass on the first one's output.
    std::remove((dir + "/lpt1.prn").c_str());
    return bytes;
  };
  std::string empty = chart(""), typed = chart("some text{Enter}more");
  EXPECT_EQ(empty, typed);
  EXPECT_EQ(empty.rfind("               Cyrillic (Russian) Font Keyboard Equivalents\r\n\r\n", 0),
            0u);
  // A glyph takes 16 bytes, 4 of command and 12 of data, and a line end 2; each row counts as two
  // such lines, so 27 glyphs make 2 * (ChartMargin + 434).
  auto rows = [](std::size_t glyphs) { return 2 * (ChartMargin + glyphs * 16 + 2); };
  // The title with its line end is 61 bytes, the blank line after it 2.
  EXPECT_EQ(empty.size(), 61u + 2 + rows(27) + 2 + rows(28) + 2 + rows(27) + 2 + rows(29) + 6);
}

}  // namespace
