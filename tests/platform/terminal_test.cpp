// The text phase on a real terminal (a pseudo-terminal standing in for the user's).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "captured_output.h"
#include "keyboard_helpers.h"
#include "platform/host.h"
#include "platform/keyboard/console.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime.h"
#include "support/program_start.h"

namespace {

// A pseudo-terminal as stdin; the test types on its other side.
class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    int user = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(user, 0);
    savedStdin_ = dup(STDIN_FILENO);
    dup2(user, STDIN_FILENO);
    close(user);
    StartProgram({.Video = "window"});  // no window is open: keys come from the terminal
  }
  void TearDown() override {
    dup2(savedStdin_, STDIN_FILENO);
    close(savedStdin_);
    close(master_);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  static bool Cooked() {
    termios mode{};
    tcgetattr(STDIN_FILENO, &mode);
    return (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO) && (mode.c_lflag & ISIG);
  }

  int master_ = -1, savedStdin_ = -1;
};

TEST_F(Terminal, KeysAreReadRawAndTheModeIsGivenBack) {
  Type("q\x1b[AZ\x1b[1;5C\x1b[23~x");
  EXPECT_EQ(Hex(ReadKeyCodes()), "1071");
  EXPECT_TRUE(Cooked());
  EXPECT_EQ(Hex(ReadKeyCodes()), "4800");
  EXPECT_EQ(Hex(ReadKeyCodes()), "2C5A");
  EXPECT_EQ(Hex(ReadKeyCodes()), "7400");
  EXPECT_EQ(Hex(ReadKeyCodes()), "2D78");  // F11 gives nothing
  EXPECT_TRUE(Cooked());
}

TEST_F(Terminal, EscAloneIsEscOnceNothingFollows) {
  Type("\x1b");
  EXPECT_EQ(Hex(ReadKeyCodes()), "011B");
  Type(
      "\x1b"
      "x");
  EXPECT_EQ(Hex(ReadKeyCodes()), "2D00");
}

TEST_F(Terminal, CtrlCReadRawIsABreakRequest) {
  // Typed before the read, a Ctrl+C would meet the terminal's own interrupt handling
  // (the SIGINT, tested apart); here it reaches the raw read as the byte 3.
  termios mode{};
  tcgetattr(STDIN_FILENO, &mode);
  mode.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  Type(std::string("\x03") + "a");
  EXPECT_EQ(Hex(ReadKeyCodes()), "0000");
  EXPECT_TRUE(BreakRequested());
  CapturedOutput output;
  EXPECT_EQ(EndCode([] { ConsoleWrite("x"); }), 255);
  EXPECT_EQ(output.Text(), "^C\r\n");
}

TEST_F(Terminal, ALineIsReadWithTheTerminalsOwnEditing) {
  Type(
      "ab\x7f"
      "c\n");  // the terminal's erase takes the b back
  CapturedOutput output;
  EXPECT_EQ(ConsoleReadLine(), "ac");
  EXPECT_EQ(output.Text(), "");  // the terminal echoed it, line end included
  Type(std::string(300, 'y') + "\n");
  EXPECT_EQ(ConsoleReadLine(), std::string(255, 'y'));
}

TEST_F(Terminal, TheEndOfInputGivesEnter) {
  Type("\x04");  // Ctrl+D on an empty line: the end of input
  CapturedOutput output;
  EXPECT_EQ(ConsoleReadLine(), "");
  EXPECT_EQ(output.Text(), "\r\n");
  EXPECT_TRUE(TerminalInputEnded());
  EXPECT_EQ(Hex(ReadKeyCodes()), "1C0D");
}

}  // namespace
