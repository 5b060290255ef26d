/*
 * Drives the edit loop with scripted keys and checks what they leave behind: the text, the cursor,
 * the row on the page and the number of bells. Most cases are rows of one table, which a single
 * parameterized test plays from a newly started main screen until the script runs out. Separate
 * tests cover leaving the loop by a confirmed quit and printing to a device that refuses the data.
 */
#include "editor/edit_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "editor_fixture.h"
#include "support/program_start.h"

namespace {

// The exit code of a run whose script ended while the loop still wanted a key; a confirmed quit
// gives 0 instead.
constexpr int OutOfKeys = 124;

// One script and the state it must end in. The name also labels the test.
struct Scenario {
  const char* name;
  std::string keys;
  std::vector<std::string> lines;  // the whole document afterwards; empty: not checked
  // All four count from 1. The column is where the next key goes, so "ab" leaves it at 3, but on a
  // full line it stays at 49.
  std::uint16_t line, lineCount, column, row;
  int bells;
};

// An empty document line is still an entry, so Lines(19) demands 19 empty lines, while an empty
// vector in a scenario turns the check off.
std::vector<std::string> Lines(int n, const std::string& text = "") {
  return std::vector<std::string>(static_cast<std::size_t>(n), text);
}

const Scenario Scenarios[] = {
    {"52 keys in overwrite mode",
     Repeat(51, "a") + "z",
     {std::string(48, 'a') + "z"},
     1,
     1,
     49,
     1,
     0},
    {"insert fills the 49th place and then beeps",
     Repeat(48, "a") + "{Ins}bc",
     {std::string(48, 'a') + "b"},
     1,
     1,
     49,
     1,
     1},
    {"insert in the middle", "abd{Left}{Ins}c", {"abcd"}, 1, 1, 4, 1, 0},
    {"Ins on a full line beeps and stays overwrite",
     Repeat(49, "a") + "{Ins}b",
     {std::string(48, 'a') + "b"},
     1,
     1,
     49,
     1,
     1},
    {"insert mode kept onto a full line, where keys beep",
     "x{Enter}" + Repeat(49, "a") + "{Up}{Ins}{Down}b",
     {"x", std::string(49, 'a')},
     2,
     2,
     1,
     2,
     1},
    {"Right stops on the last character", "abc{Home}{Right}{Right}{Right}", {"abc"}, 1, 1, 3, 1, 0},
    {"End goes to the last character", "abc{Home}{End}", {"abc"}, 1, 1, 3, 1, 0},
    {"End on an empty line", "{End}", {""}, 1, 1, 1, 1, 0},
    {"Backspace at column 1 joins nothing", "ab{Enter}{Backspace}", {"ab", ""}, 2, 2, 1, 2, 0},
    {"Backspace deletes before the cursor", "abc{Backspace}{Backspace}", {"a"}, 1, 1, 2, 1, 0},
    {"Ctrl+Backspace acts as Backspace", "abc{Ctrl+Backspace}", {"ab"}, 1, 1, 3, 1, 0},
    {"Del at column 2", "abc{Home}{Right}{Del}", {"ac"}, 1, 1, 2, 1, 0},
    {"Del past the end deletes nothing", "abc{Del}", {"abc"}, 1, 1, 4, 1, 0},
    {"Enter in the middle leaves the line whole",
     "abc{Left}{Left}{Enter}",
     {"abc", ""},
     2,
     2,
     1,
     2,
     0},
    {"Ctrl+Enter acts as Enter", "abc{Ctrl+Enter}d", {"abc", "d"}, 2, 2, 2, 2, 0},
    {"keypad with and without Num Lock",
     "{NumLock}{KP5}{KP1}{NumLock}{KP4}",
     {"51"},
     1,
     1,
     2,
     1,
     0},
    {"F3 opens a line at the cursor", "a{Enter}b{Up}{F3}", {"", "a", "b"}, 1, 3, 1, 1, 0},
    {"F1 clears the line", "abc{F1}", {""}, 1, 1, 1, 1, 0},
    {"F2 on the only line", "abc{Left}{F2}", {""}, 1, 1, 1, 1, 0},
    {"300 lines: Enter and F3 beep, F2 makes room",
     Repeat(299, "{Enter}") + "{Enter}{F3}{F2}{Enter}",
     {},
     300,
     300,
     1,
     16,
     2},
    {"F2 on line 20 of 20 at row 5",
     Repeat(39, "{Enter}") + "{PgUp}" + Repeat(9, "{Up}") + Repeat(5, "{Down}") +
         Repeat(21, "{F2}"),
     Lines(19), 19, 19, 1, 4, 0},
    {"F2 on the bottom row, not on the last line",
     Repeat(16, "{Enter}") + "x{PgUp}{Up}" + Repeat(15, "{Down}") + "{F2}",
     {},
     16,
     16,
     1,
     16,
     0},
    {"F2 on the last line on row 1 of a later page",
     Repeat(16, "{Enter}") + "{PgUp}{PgUp}{PgDn}{PgDn}{F2}", Lines(16), 16, 16, 1, 1, 0},
    {"PgDn walks a 40-line document",
     Repeat(39, "{Enter}") + "{PgUp}{PgUp}{PgUp}{PgUp}{PgDn}",
     {},
     16,
     40,
     1,
     16,
     0},
    {"PgDn to the next page",
     Repeat(39, "{Enter}") + "{PgUp}{PgUp}{PgUp}{PgUp}{PgDn}{PgDn}",
     {},
     17,
     40,
     1,
     1,
     0},
    {"PgDn to the last line",
     Repeat(39, "{Enter}") + "{PgUp}{PgUp}{PgUp}{PgUp}" + Repeat(5, "{PgDn}"),
     {},
     40,
     40,
     1,
     8,
     0},
    {"PgDn on the last line does nothing",
     Repeat(39, "{Enter}") + "{PgUp}{PgUp}{PgUp}{PgUp}" + Repeat(6, "{PgDn}"),
     {},
     40,
     40,
     1,
     8,
     0},
    {"PgUp to the top row",
     Repeat(39, "{Enter}") + "{PgUp}{PgUp}{PgUp}{PgUp}" + Repeat(5, "{PgDn}") + "{PgUp}",
     {},
     33,
     40,
     1,
     1,
     0},
    {"PgUp pages back",
     Repeat(39, "{Enter}") + "{PgUp}{PgUp}{PgUp}{PgUp}" + Repeat(5, "{PgDn}") + "{PgUp}{PgUp}",
     {},
     17,
     40,
     1,
     1,
     0},
    {"PgUp to line 1 and no further",
     Repeat(39, "{Enter}") + "{PgUp}{PgUp}{PgUp}{PgUp}" + Repeat(5, "{PgDn}") +
         "{PgUp}{PgUp}{PgUp}{PgUp}",
     {},
     1,
     40,
     1,
     1,
     0},
    {"Down on the bottom row scrolls",
     Repeat(20, "{Enter}") + "{PgUp}{PgUp}" + Repeat(16, "{Down}"),
     {},
     17,
     21,
     1,
     16,
     0},
    {"Up on line 1 does nothing", "ab{Up}", {"ab"}, 1, 1, 3, 1, 0},
    {"Up on row 1 scrolls back", Repeat(20, "{Enter}") + "{PgUp}{Up}", {}, 5, 21, 1, 1, 0},
    {"Esc answered N", "ab{Left}{Esc}xqn", {"ab"}, 1, 1, 2, 1, 0},
    {"F4 answered N", "ab{Enter}c{F4}N", {"ab", "c"}, 2, 2, 2, 2, 0},
    {"F4 answered Y", "ab{Enter}c{Ins}{F4}y", {""}, 1, 1, 1, 1, 0},
    {"extended keys answer by their scan code", "ab{F4}{Up}{Alt+F7}", {"ab"}, 1, 1, 3, 1, 0},
    {"Shift+F6 answers yes", "ab{F4}{Shift+F6}", {""}, 1, 1, 1, 1, 0},
    {"Tab, F5, F10 and Ctrl keys do nothing",
     "ab{Tab}{F5}{F10}{Ctrl+Home}{Alt+F1}",
     {"ab"},
     1,
     1,
     3,
     1,
     0},
};

// GoogleTest finds this overload by the argument's type and prints the name in failure messages in
// place of the struct's raw bytes.
void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.name;
}

class EditLoopScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(EditLoopScenario, EndsWithTheDocumentAndCursorExpected) {
  const Scenario& s = GetParam();
  StartMainScreen(Vga16);
  EditRun run = RunEditLoop(s.keys);
  // Also shows that no script left the loop early, as a question wrongly taken as a yes to
  // quitting would.
  EXPECT_EQ(run.ExitCode, OutOfKeys);
  if (!s.lines.empty()) {
    EXPECT_EQ(DocumentLines(), s.lines);
  }
  EXPECT_EQ(State.CurrentLine, s.line);
  EXPECT_EQ(State.LineCount, s.lineCount);
  EXPECT_EQ(State.CursorColumn, s.column);
  EXPECT_EQ(State.ScreenRow, s.row);
  EXPECT_EQ(run.Bells, s.bells);
  // Lines past the count must be empty, up to the last slot: text left there by a deletion or a
  // clear could reappear once the document grows again.
  for (int n = State.LineCount + 1; n <= MaxLines; ++n)
    ASSERT_EQ(State.TextLines[n].Length, 0) << "line " << n;
}

// CaseName supplies the last part of each test's name, which GoogleTest requires to be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Keys, EditLoopScenario, ::testing::ValuesIn(Scenarios), CaseName);

// The table's scripts all run out of keys, so the way out with code 0 is checked here, with a
// capital Y. The question must leave the text and cursor alone: after "abc" the column is still 4.
TEST(EditLoop, QuitsOnEscAnsweredYes) {
  StartMainScreen(Vga16);
  EditRun run = RunEditLoop("abc{Esc}Y");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(DocumentLines(), std::vector<std::string>{"abc"});
  EXPECT_EQ(State.CursorColumn, 4);
  EXPECT_EQ(State.ScreenRow, 1);
}

TEST(EditLoop, APrintThePrinterRefusesRingsTheBellAndKeepsTheDocument) {
  StartMainScreen(Vga16);
  // On Linux every write to /dev/full fails as if the disk were full, though opening it succeeds.
  UseSetting("ZYLK3_PRINTER", "/dev/full");
  // F6 prints the document and F9 the keyboard chart; each fails on its own and rings once, which
  // makes the two bells expected.
  EditRun run = RunEditLoop("abc{F6}{F9}");
  UseSetting("ZYLK3_PRINTER", "");
  // State outlives this test, so a fresh PrinterDevice replaces the one used with /dev/full before
  // another test prints.
  State.PrinterStream = PrinterDevice{};
  EXPECT_EQ(run.ExitCode, OutOfKeys);
  EXPECT_EQ(run.Bells, 2);
  EXPECT_EQ(DocumentLines(), std::vector<std::string>{"abc"});
  // A failed print must not disturb the page on the screen either.
  EXPECT_TRUE(PageMatchesDocument());
}

}  // namespace
