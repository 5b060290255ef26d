// The keyboard read and the console on the headless platform: the script's keys, the
// break request, line input and the script's actions.
#include "platform/keyboard/keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

#include "captured_output.h"
#include "e2e/run_program.h"
#include "headless.h"
#include "keyboard_helpers.h"
#include "platform/keyboard/console.h"
#include "platform/keyboard/key_queue.h"
#include "platform/runtime.h"
#include "platform/signal_wake.h"
#include "support/program_start.h"
#include "support/stdin_from.h"

namespace {

// StartProgram runs before the body of a test, so a Load there comes after it.
class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { StartProgram(); }
  static void Load(const std::string& keys) { UseKeys(keys); }
};

// An empty file counts as missing, so a picture that was opened but not written does not pass.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

TEST_F(Keyboard, ReadsTheScriptsPairsThenEndsWhenItRunsOut) {
  // A pair is written as scan code, then character: the letter is 1E and 61, while F1 and Alt+2
  // carry no character and end in 00.
  Load("a{F1}{Alt+2}");
  EXPECT_EQ(Hex(ReadKeyCodes()), "1E61");
  EXPECT_EQ(Hex(ReadKeyCodes()), "3B00");
  EXPECT_EQ(Hex(ReadKeyCodes()), "7900");
  EXPECT_EQ(EndCode([] { ReadKeyCodes(); }), 124);
}

TEST_F(Keyboard, AnUnknownKeyNameEndsTheRunBeforeAnything) {
  UseSetting("ZYLK3_KEYS", "ab{Bogus}");
  EXPECT_EQ(EndCode(LoadKeyScript), 2);
}

TEST_F(Keyboard, ABreakWaitsForTheNextConsoleOperation) {
  struct Operation {
    const char* name;
    std::function<void()> run;
  } operations[] = {
      {"write", [] { ConsoleWrite("text"); }},
      {"line", [] { ConsoleWriteLine("text"); }},
      {"bell", Beep},
      {"read line", [] { ConsoleReadLine(); }},
  };
  for (const Operation& op : operations) {
    // The operation uses up the request, so a new one is loaded for each pass.
    Load("{Ctrl+Break}a{Enter}");
    CapturedOutput output;
    // The edit loop gets the pair (0, 0), passes over it and reads on.
    EXPECT_EQ(Hex(ReadKeyCodes()), "0000") << op.name;
    EXPECT_TRUE(BreakRequested()) << op.name;
    EXPECT_EQ(Hex(ReadKeyCodes()), "1E61") << op.name;
    // The raw write does not act on the waiting break: its text comes out before the ^C, while the
    // operation's own text or bell is missing from the output.
    ConsoleWriteRaw("[run time]");
    EXPECT_EQ(EndCode(op.run), 255) << op.name;
    EXPECT_EQ(output.Text(), "[run time]^C\r\n") << op.name;
    EXPECT_FALSE(BreakRequested()) << op.name;
  }
}

TEST_F(Keyboard, SigintIsABreakRequestWhosePairComesFirst) {
  Load("ab");
  EXPECT_EQ(Hex(ReadKeyCodes()), "1E61");
  raise(SIGINT);
  EXPECT_TRUE(BreakRequested());
  EXPECT_EQ(Hex(ReadKeyCodes()), "0000");
  EXPECT_EQ(Hex(ReadKeyCodes()), "3062");
  CapturedOutput output;
  EXPECT_EQ(EndCode(Beep), 255);
  EXPECT_EQ(output.Text(), "^C\r\n");
}

TEST_F(Keyboard, ActingOnABreakDiscardsTheWaitingKeys) {
  Load("");
  QueueKey({0x1E, 0x61});
  RaiseBreak();
  RaiseBreak();
  CapturedOutput output;
  EXPECT_EQ(EndCode(ActOnBreak), 255);
  EXPECT_EQ(output.Text(), "^C\r\n");
  EXPECT_FALSE(KeyWaiting());
  EXPECT_FALSE(BreakRequested());
}

TEST_F(Keyboard, TheBellIsCharacterSeven) {
  Load("");
  CapturedOutput output;
  Beep();
  Beep();
  EXPECT_EQ(output.Text(), "\a\a");
}

TEST_F(Keyboard, ReadsALineFromTheScriptEchoingIt) {
  // After the first Backspace and d the line is abd. The keys from F1 to the last Backspace echo
  // three rubouts, so a Backspace on the empty line prints nothing.
  Load("abc{Backspace}d{F1}{Esc}{Backspace}{Backspace}{Backspace}{Backspace}e{Enter}x");
  CapturedOutput output;
  EXPECT_EQ(ConsoleReadLine(), "e");
  EXPECT_EQ(output.Text(), "abc\b \bd\b \b\b \b\b \be\r\n");
  EXPECT_EQ(Hex(ReadKeyCodes()), "2D78");  // what follows Enter is left for later
}

TEST_F(Keyboard, ALineHoldsAtMost255Characters) {
  // Of the 300, 255 are kept and echoed and 45 dropped in silence; the Backspace makes room for
  // one more, so y is the 255th.
  Load(std::string(300, 'x') + "{Backspace}y{Enter}");
  CapturedOutput output;
  EXPECT_EQ(ConsoleReadLine(), std::string(254, 'x') + "y");
  EXPECT_EQ(output.Text(), std::string(255, 'x') + "\b \by\r\n");
}

TEST_F(Keyboard, ABreakInALineEndsTheRun) {
  Load("ab{Ctrl+Break}cd{Enter}");
  CapturedOutput output;
  EXPECT_EQ(EndCode([] { ConsoleReadLine(); }), 255);
  EXPECT_EQ(output.Text(), "ab^C\r\n");
}

TEST_F(Keyboard, AHeadlessLineEndsTheRunWhenTheScriptRunsOut) {
  Load("ab");
  CapturedOutput output;
  EXPECT_EQ(EndCode([] { ConsoleReadLine(); }), 124);
}

TEST_F(Keyboard, AtTheEndOfInputEveryTerminalReadGivesEnter) {
  UseSetting("ZYLK3_VIDEO", "window");  // but no window is open: the text phase
  StdinFrom input("/dev/null");
  Load("ab{Enter}c");
  CapturedOutput output;
  EXPECT_EQ(ConsoleReadLine(), "ab");
  EXPECT_EQ(Hex(ReadKeyCodes()), "2E63");
  // The script is spent and stdin is at its end, so Enter stands in for a key as often as asked,
  // where the headless platform would end the run with 124.
  EXPECT_EQ(Hex(ReadKeyCodes()), "1C0D");
  EXPECT_EQ(Hex(ReadKeyCodes()), "1C0D");
  EXPECT_EQ(ConsoleReadLine(), "");
  EXPECT_EQ(output.Text(), "ab\r\n\r\n");
}

TEST_F(Keyboard, ALineBegunByTheScriptEndsAtTheTerminal) {
  UseSetting("ZYLK3_VIDEO", "window");
  StdinFrom input("/dev/null");
  Load("C:\\ZY");
  CapturedOutput output;
  EXPECT_EQ(ConsoleReadLine(), "C:\\ZY");
  EXPECT_EQ(output.Text(), "C:\\ZY\r\n");
}

TEST_F(Keyboard, SnapshotsAreTakenWhenTheProgramReadsThatFar) {
  StartHeadlessGraphics(CGA, 4);
  std::string dir = ScratchDir();
  std::string named = dir + "/named one.png", setting = dir + "/setting.png";
  UseSetting("ZYLK3_SNAPSHOT", setting);
  Load("a{Snapshot:" + named + "}b{Snapshot}");
  EXPECT_EQ(Hex(ReadKeyCodes()), "1E61");
  // The read of a does not run ahead: the snapshot is taken by the next read, on its way to b.
  EXPECT_FALSE(Exists(named));
  EXPECT_EQ(Hex(ReadKeyCodes()), "3062");
  EXPECT_TRUE(Exists(named));
  EXPECT_FALSE(Exists(setting));
  // No key follows the last action, yet the read that finds the script at its end carries it out
  // before ending the run.
  EXPECT_EQ(EndCode([] { ReadKeyCodes(); }), 124);
  EXPECT_TRUE(Exists(setting));
}

void WakeOnly(int) {
  WakeFromSignal();
}

TEST_F(Keyboard, AWaitHoldsTheKeyboardUntilASignalComes) {
  struct sigaction action {
  }, old{};
  action.sa_handler = WakeOnly;
  sigaction(SIGUSR1, &action, &old);
  Load("{Wait}a");
  unsigned before = SignalsSeen();
  std::atomic<bool> done = false;
  // One signal might land before the read has begun to wait and leave it waiting, so they are sent
  // until the read returns.
  std::thread signaller([&] {
    while (!done) {
      kill(getpid(), SIGUSR1);
      usleep(2000);
    }
  });
  KeyPair key = ReadKeyCodes();
  done = true;
  // The sender must be gone before the old handling is put back: the default action of SIGUSR1
  // would end the test process.
  signaller.join();
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_EQ(Hex(key), "1E61");
  EXPECT_GT(SignalsSeen(), before);
  EXPECT_FALSE(BreakRequested());
}

TEST(Console, AWriteToAClosedPipeIsIgnored) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // With no reader left, a write to the pipe raises SIGPIPE, which ends a process that does not
  // ignore it.
  close(pipeEnds[0]);
  int saved = dup(STDOUT_FILENO);
  dup2(pipeEnds[1], STDOUT_FILENO);
  ConsoleWriteLine("nobody reads this");
  dup2(saved, STDOUT_FILENO);
  close(saved);
  close(pipeEnds[1]);
  struct sigaction pipeAction {};
  sigaction(SIGPIPE, nullptr, &pipeAction);
  EXPECT_EQ(pipeAction.sa_handler, SIG_IGN);
}

}  // namespace
