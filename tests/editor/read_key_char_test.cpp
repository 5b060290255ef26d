/*
 * Runs ReadKeyChar on scripted keys and checks the characters it hands out. Each test starts the
 * program on its script and then reads. A key without an ASCII code takes two calls, 0 first and
 * then the scan code, which waits in State.PendingScanCode in between. ReadKeyCodes takes whole
 * pairs from the same script and leaves a waiting scan code alone.
 */
#include "state/read_key_char.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "captured_output.h"
#include "platform/runtime.h"
#include "state/program_state.h"
#include "support/program_start.h"

namespace {

void Keys(const char* script) {
  StartProgram({.Keys = script});
}

std::vector<int> Chars(int n) {
  std::vector<int> chars;
  for (int i = 0; i < n; ++i) chars.push_back(ReadKeyChar());
  return chars;
}

TEST(ReadKeyChar, GivesAnExtendedKeyAsZeroThenItsScanCode) {
  Keys("{Home}{Up}{F1}{F10}{Del}");
  EXPECT_EQ(Chars(10), (std::vector<int>{0, 'G', 0, 'H', 0, ';', 0, 'D', 0, 'S'}));
}

TEST(ReadKeyChar, GivesOneCharacterForEveryKeyWithAnAsciiCode) {
  Keys("a{Enter}{Backspace}{Esc}{Ctrl+Backspace}{Ctrl+Enter}");
  EXPECT_EQ(Chars(6), (std::vector<int>{'a', 13, 8, 27, 127, 10}));
  EXPECT_EQ(State.PendingScanCode, 0);
}

TEST(ReadKeyChar, GivesThreeForThePairZeroZero) {
  Keys("{0:0}x");
  EXPECT_EQ(Chars(2), (std::vector<int>{3, 'x'}));
}

// The clipboard's keys are the edit loop's alone.
TEST(ReadKeyChar, PassesOverTheClipboardKeys) {
  Keys("{F12}{Shift+F12}a{F7}{Shift+F12}{F12}b");
  EXPECT_EQ(Chars(4), (std::vector<int>{'a', 0, 'A', 'b'}));
}

TEST(ReadKeyChar, KeepsTheScanCodeForTheNextCallerOnly) {
  Keys("{F7}z");
  EXPECT_EQ(ReadKeyChar(), 0);
  // The edit loop's read waits for a new key; the scan code stays pending.
  KeyPair next = ReadKeyCodes();
  EXPECT_EQ(next, (KeyPair{0x2C, 'z'}));
  // F7 has scan code 65, so the call after its 0 gives 'A', though z was read in between.
  EXPECT_EQ(State.PendingScanCode, 65);
  EXPECT_EQ(ReadKeyChar(), 'A');
}

TEST(ReadKeyChar, ActsOnABreakRequest) {
  Keys("ab{Ctrl+Break}c");
  EXPECT_EQ(ReadKeyCodes(), (KeyPair{0x1E, 'a'}));
  // The edit loop's read takes the break's pair and passes over it.
  EXPECT_EQ(ReadKeyCodes(), (KeyPair{0x30, 'b'}));
  EXPECT_EQ(ReadKeyCodes(), (KeyPair{0, 0}));
  // Capturing has to begin before the read, since "^C" is written before ProgramEnd arrives.
  CapturedOutput output;
  // Stays -1 if nothing is thrown, which fails the check for 255.
  int code = -1;
  try {
    ReadKeyChar();
  } catch (const ProgramEnd& end) {
    code = end.Code;
  }
  EXPECT_EQ(code, 255);
  EXPECT_EQ(output.Text(), "^C\r\n");
}

}  // namespace
