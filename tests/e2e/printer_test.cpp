// The printer where it takes nothing or is not what it seems: a pipe nobody reads, a
// command that reads nothing, a link put in place of the default printer file. The
// editor never freezes on it, and a break gives the print up with a bell.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "e2e/run_program.h"
#include "output/printing.h"

namespace {

// Typed, printed, then saved, so that the run shows the editor went on after the print.
const std::string Typed = "{Enter}abc{F6}{F7}ndoc.zy{Enter}{Enter}{Esc}y";
// "abc" in the file format.
const std::string Document = "ZYLK3\r\n\"$B\r\n";

RunOptions Printing(const std::string& dir, const std::string& printer,
                    const std::string& keys = Typed) {
  RunOptions options{.Env = {{"ZYLK3_VIDEO", "headless"},
                             {"ZYLK3_ADAPTER", "cga"},
                             {"ZYLK3_KEYS", keys},
                             {"PATH", BuildDir() + ":/usr/bin:/bin"}},
                     .Directory = dir};
  if (!printer.empty()) options.Env["ZYLK3_PRINTER"] = printer;
  return options;
}

int Bells(const std::string& out) {
  return static_cast<int>(std::count(out.begin(), out.end(), '\a'));
}

// Sends a break (SIGINT, Ctrl+C at the terminal) once the print waits (and the file
// `ready`, if named, is there); the run must then end of itself (past ten seconds it is
// killed, and fails).
RunResult BrokenWhileWaiting(const RunOptions& options, const std::string& ready = "") {
  RunningProgram running = StartProgram(options);
  EXPECT_TRUE(Waiting(running));
  for (int i = 0; i < 1000 && !ready.empty() && ReadFile(ready).empty(); ++i) usleep(10000);
  kill(running.Pid, SIGINT);
  return FinishProgram(running, std::chrono::seconds(10));
}

TEST(Printer, APipeNobodyReadsIsGivenUpByABreak) {
  std::string dir = ScratchDir();
  ASSERT_EQ(mkfifo((dir + "/printer").c_str(), 0644), 0);
  RunResult run = BrokenWhileWaiting(Printing(dir, dir + "/printer"));
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(Bells(run.Stdout), 1);
  EXPECT_EQ(ReadFile(dir + "/doc.zy"), Document);
}

TEST(Printer, ACommandThatReadsNothingIsGivenUpWithAllItStarted) {
  std::string dir = ScratchDir();
  // More than a pipe holds, and the command reads none of it; what it starts in the
  // background must end with it.
  std::string keys = "{Enter}";
  for (int i = 0; i < 100; ++i) keys += std::string(49, 'x') + "{Enter}";
  RunOptions options = Printing(dir, "|sleep 60 & echo $! > " + dir + "/started; exec sleep 60",
                                keys + "{F6}{Esc}y");
  RunResult run = BrokenWhileWaiting(options, dir + "/started");
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(Bells(run.Stdout), 1);
  std::string started = ReadFile(dir + "/started");
  ASSERT_FALSE(started.empty());
  // Gone, or a zombie waiting for whoever adopted it.
  std::string stat = ReadFile("/proc/" + std::to_string(std::stoi(started)) + "/stat");
  EXPECT_TRUE(stat.empty() || stat.find(") Z ") != std::string::npos) << stat;
}

TEST(Printer, TheCommandDiesOfAClosedPipeAsCommandsDo) {
  std::string dir = ScratchDir();
  RunResult run = RunProgram(Printing(dir, "|cat /proc/self/status > " + dir + "/status"));
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  std::string status = ReadFile(dir + "/status");
  std::size_t at = status.find("SigIgn:");
  ASSERT_NE(at, std::string::npos);
  unsigned long long ignored = std::stoull(status.substr(at + 7), nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << "SIGPIPE is ignored";
}

TEST(Printer, TheDefaultFileIsNeverFollowedThroughALink) {
  std::string dir = ScratchDir();
  // Another user's link in a shared directory, pointing at a file of the user's.
  WriteFile(dir + "/mine.txt", "mine");
  ASSERT_EQ(symlink("mine.txt", (dir + "/lpt1.prn").c_str()), 0);
  RunResult run = RunProgram(Printing(dir, ""));
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(Bells(run.Stdout), 1);
  EXPECT_EQ(ReadFile(dir + "/mine.txt"), "mine");
  // A printer the user names is followed as given.
  run = RunProgram(Printing(dir, dir + "/lpt1.prn"));
  EXPECT_EQ(Bells(run.Stdout), 0);
  EXPECT_EQ(ReadFile(dir + "/mine.txt").size(), 4u + DocumentMargin + 3 * 16 + 2);
}

}  // namespace
