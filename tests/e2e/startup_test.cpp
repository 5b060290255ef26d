// The program as a user starts it: from its own directory, headless, with a key script.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_program.h"

namespace {

// Unlike the EGA text, this one begins with a line end. The tests compare the whole of stdout, so
// the difference counts.
const std::string VgaQuestion =
    "\r\nYour graphics system has been detected as VGA color.\r\n"
    "Default page size is 16 lines. Do you wish 32 lines (Y/N) [N] ? ";
const std::string EgaQuestion =
    "Your graphics system has been detected as EGA color.\r\n"
    "Default page size is 16 lines. Do you wish 32 lines (Y/N) [N] ? ";
const std::string NoGraphics = "\aGraphics not adequate for this program. Aborting program.\r\n";

// One adapter, the keys typed at it and what must come of them. An empty stdout stands for an
// adapter that asks nothing, and a width of 0 for a run that is refused and has no picture to look
// at.
struct AdapterCase {
  const char* name;
  const char* adapter;
  const char* keys;
  std::string stdout;
  int exitCode, width, height;
  std::uint32_t separator;  // the colour of the separator line
  // Counted in pixel rows from the top, starting at 0: 17 * 15 - 3 is row 252.
  int separatorY;
};

// GoogleTest finds this by its name and the argument's type, and shows the case's name in messages
// instead of its raw bytes.
void PrintTo(const AdapterCase& c, std::ostream* os) {
  *os << c.name;
}

class Adapters : public ::testing::TestWithParam<AdapterCase> {};

// Runs the program once for the case, then checks exit code and output before the picture. The
// snapshot path lies in a fresh directory, so a picture found there belongs to this run.
TEST_P(Adapters, AskWhatTheyAskAndSwitchToTheirMode) {
  const AdapterCase& c = GetParam();
  std::string snapshot = ScratchDir() + "/screen.png";
  RunResult run = RunProgram({.Env = {{"ZYLK3_VIDEO", "headless"},
                                      {"ZYLK3_ADAPTER", c.adapter},
                                      {"ZYLK3_KEYS", c.keys},
                                      {"ZYLK3_SNAPSHOT", snapshot}}});
  EXPECT_EQ(run.ExitCode, c.exitCode) << run.Stderr;
  EXPECT_EQ(run.Stdout, c.stdout);
  if (c.width == 0) return;
  Picture screen = ReadPng(snapshot);
  EXPECT_EQ(screen.Width, c.width);
  EXPECT_EQ(screen.Height, c.height);
  // At does not check its range. A missing picture has height 0 and stops the test here instead of
  // reading past the pixels.
  ASSERT_GT(screen.Height, c.separatorY);
  EXPECT_EQ(screen.At(100, c.separatorY), c.separator);
}

// Each run answers the question if there is one, passes the title screen and quits.
INSTANTIATE_TEST_SUITE_P(
    Startup, Adapters,
    ::testing::Values(
        AdapterCase{"vga_no", "vga", "N{Enter}{Esc}y", VgaQuestion, 0, 640, 200, 0x00AA00, 150},
        AdapterCase{"vga_enter", "vga", "{Enter}{Enter}{Esc}y", VgaQuestion, 0, 640, 200, 0x00AA00,
                    150},
        AdapterCase{"vga_y", "vga", "y{Enter}{Esc}y", VgaQuestion, 0, 640, 350, 0x00AA00, 294},
        AdapterCase{"vga_Y", "vga", "Y{Enter}{Esc}y", VgaQuestion, 0, 640, 350, 0x00AA00, 294},
        // An extended key reads as 0 and keeps 16 lines; its scan code is still pending,
        // so the title screen's wait ends without a key of its own.
        AdapterCase{"vga_extended_key", "vga", "{F1}{Esc}y", VgaQuestion, 0, 640, 200, 0x00AA00,
                    150},
        AdapterCase{"ega_no", "ega", "n{Enter}{Esc}y", EgaQuestion, 0, 640, 200, 0x00AA00, 150},
        AdapterCase{"ega_y", "ega", "y{Enter}{Esc}y", EgaQuestion, 0, 640, 350, 0x00AA00, 294},
        AdapterCase{"ega64", "ega64", "{Enter}{Esc}y", "", 0, 640, 200, 0x00AA00, 150},
        AdapterCase{"cga", "cga", "{Enter}{Esc}y", "", 0, 640, 200, 0xFFFFFF, 150},
        AdapterCase{"mcga", "mcga", "{Enter}{Esc}y", "", 0, 640, 200, 0xFFFFFF, 150},
        AdapterCase{"egamono", "egamono", "{Enter}{Esc}y", "", 0, 640, 350, 0xFFFFFF, 17 * 15 - 3},
        AdapterCase{"herc", "herc", "{Enter}{Esc}y", "", 0, 720, 348, 0xFFFFFF, 17 * 15 - 3},
        AdapterCase{"none", "none", "", NoGraphics, 1, 0, 0, 0, 0},
        AdapterCase{"ibm8514", "ibm8514", "", NoGraphics, 1, 0, 0, 0, 0},
        AdapterCase{"att400", "att400", "", NoGraphics, 1, 0, 0, 0, 0},
        AdapterCase{"pc3270", "pc3270", "", NoGraphics, 1, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The script passes the title screen and types three letters but never quits. The run must then
// end by itself with 124 and a word on stderr, not wait for more keys.
TEST(Startup, AScriptThatRunsOutEndsTheRun) {
  RunResult run = RunProgram(
      {.Env = {
           {"ZYLK3_VIDEO", "headless"}, {"ZYLK3_ADAPTER", "cga"}, {"ZYLK3_KEYS", "{Enter}abc"}}});
  EXPECT_EQ(run.ExitCode, 124);
  EXPECT_NE(run.Stderr, "");
}

TEST(Startup, AnUnknownKeyNameIsRefusedBeforeAnythingRuns) {
  // The bad name stands behind two good keys, yet stdout has to stay empty: the script is checked
  // as a whole before the first key is used.
  RunResult run = RunProgram({.Env = {{"ZYLK3_VIDEO", "headless"}, {"ZYLK3_KEYS", "ab{Bogus}"}}});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Stdout, "");
  EXPECT_NE(run.Stderr.find("Bogus"), std::string::npos) << run.Stderr;
}

TEST(Startup, AWindowWithoutADisplayIsNoGraphics) {
  // StartProgram drops DISPLAY from the environment, so this also holds when the tests are run
  // from a desktop.
  RunResult run = RunProgram({.Env = {{"ZYLK3_VIDEO", "window"}}});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stdout, NoGraphics);
  // The user sees the same text as for an unsuitable adapter; only stderr tells the actual reason.
  EXPECT_NE(run.Stderr.find("display"), std::string::npos) << run.Stderr;
}

}  // namespace
