// A document that holds text survives the run being ended from outside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

// "Privet" and "mir" on two lines, in the file format.
const std::string TwoLines = "ZYLK3\r\n?^\\&,D\r\n8\\^\r\n";
// "x" alone.
const std::string OneX = "ZYLK3\r\nJ\r\n";

RunOptions Headless(const std::string& dir, const std::string& keys) {
  RunOptions options{.Env = {{"ZYLK3_VIDEO", "headless"},
                             {"ZYLK3_ADAPTER", "cga"},
                             {"ZYLK3_KEYS", keys},
                             {"PATH", BuildDir() + ":/usr/bin:/bin"},
                             {"HOME", dir + "/home"}},
                     .Directory = dir};
  fs::create_directory(dir + "/home");
  return options;
}

// Starts the editor on its keys and a snapshot and a wait for a signal after them; once
// the snapshot is there, sends it `signal`.
RunResult SignalledAtTheWait(const RunOptions& options, int signal) {
  std::string marker = options.Env.at("HOME") + "/waiting.png";
  RunOptions marked = options;
  marked.Env["ZYLK3_KEYS"] += "{Snapshot:" + marker + "}{Wait}{Enter}";
  RunningProgram running = StartProgram(marked);
  for (int i = 0; i < 1000 && !fs::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(running.Pid, signal);
  return FinishProgram(running);
}

TEST(Rescue, ATerminatedRunLeavesTheDocumentThatRetrievesAgain) {
  std::string dir = ScratchDir();
  RunResult run = SignalledAtTheWait(Headless(dir, "{Enter}Privet{Enter}mir"), SIGTERM);
  EXPECT_EQ(run.ExitCode, 128 + SIGTERM);
  EXPECT_NE(run.Stderr.find(dir + "/zylk3.save"), std::string::npos) << run.Stderr;
  EXPECT_EQ(ReadFile(dir + "/zylk3.save"), TwoLines);
  // What the editor makes of it: retrieved and saved again, the same bytes.
  run = RunProgram(Headless(dir, "{Enter}{F8}zylk3.save{Enter}{F7}ncopy.zy{Enter}{Enter}{Esc}y"));
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(ReadFile(dir + "/copy.zy"), TwoLines);
}

TEST(Rescue, NeverOverwritesAnEarlierRescue) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/zylk3.save", "an earlier one");
  RunResult run = SignalledAtTheWait(Headless(dir, "{Enter}x"), SIGHUP);
  EXPECT_EQ(run.ExitCode, 128 + SIGHUP);
  EXPECT_EQ(ReadFile(dir + "/zylk3.save"), "an earlier one");
  EXPECT_EQ(ReadFile(dir + "/zylk3.save.1"), OneX);
}

TEST(Rescue, GoesHomeWhenTheCurrentDirectoryTakesNothing) {
  std::string dir = ScratchDir();
  RunOptions options = Headless(dir, "{Enter}x");
  options.Directory = dir + "/locked";
  fs::create_directory(options.Directory);
  fs::permissions(dir, fs::perms::all);  // the user below must reach both directories
  fs::permissions(dir + "/home", fs::perms::all);
  fs::permissions(options.Directory,
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  // Write permission binds only an ordinary user, who runs a copy of the program
  // (with its font) that lies where that user can reach it.
  if (geteuid() == 0) {
    fs::create_directory(dir + "/bin");
    fs::permissions(dir + "/bin", fs::perms::all);
    fs::copy_file(ProgramPath(), dir + "/bin/zylk3");
    fs::copy_file(BuildDir() + "/zylk3.typ", dir + "/bin/zylk3.typ");
    options.Env["PATH"] = dir + "/bin:/usr/bin:/bin";
    options.Args = {"--reuid=65534", "--regid=65534", "--clear-groups", dir + "/bin/zylk3"};
    options.Program = "/usr/bin/setpriv";
  }
  RunResult run = SignalledAtTheWait(options, SIGTERM);
  EXPECT_EQ(run.ExitCode, 128 + SIGTERM) << run.Stderr;
  EXPECT_FALSE(fs::exists(options.Directory + "/zylk3.save"));
  EXPECT_EQ(ReadFile(dir + "/home/zylk3.save"), OneX);
}

// Terminated, the run ends (and is not left hanging: past the limit it is killed).
RunResult Terminated(const RunningProgram& running) {
  kill(running.Pid, SIGTERM);
  return FinishProgram(running, std::chrono::seconds(10));
}

RunResult TerminatedWaiting(const RunningProgram& running) {
  EXPECT_TRUE(Waiting(running));
  return Terminated(running);
}

std::string FullLines(int n) {
  std::string keys = "{Enter}";
  for (int i = 0; i < n; ++i) keys += std::string(49, 'x') + "{Enter}";
  return keys;
}

TEST(Rescue, APrintUnderWayGivesUp) {
  std::string dir = ScratchDir();
  // 100 full lines are more than a pipe holds, and the command reads none of it.
  RunOptions options = Headless(dir, FullLines(100) + "{F6}");
  options.Env["ZYLK3_PRINTER"] = "|sleep 60";
  RunResult run = TerminatedWaiting(StartProgram(options));
  EXPECT_EQ(run.ExitCode, 128 + SIGTERM);
  EXPECT_EQ(ReadFile(dir + "/zylk3.save").size(), 7 + 100 * 51 + 2);
}

TEST(Rescue, ASaveToAPipeNobodyReadsGivesUp) {
  std::string dir = ScratchDir(), fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // A reader that holds the pipe open and reads none of the 78 KB of printer code.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  RunResult run =
      TerminatedWaiting(StartProgram(Headless(dir, FullLines(100) + "{F7}y" + fifo + "{Enter}")));
  close(reader);
  EXPECT_EQ(run.ExitCode, 128 + SIGTERM);
  EXPECT_EQ(ReadFile(dir + "/zylk3.save").size(), 7 + 100 * 51 + 2);
}

// A first line of 49 characters and then the rest of 64 MiB, the most a retrieve
// reads, which the reader skips.
std::string HugeDocument(const std::string& dir) {
  std::string huge = dir + "/huge.zy";
  WriteFile(huge, "ZYLK3\r\n" + std::string(49, '!'));
  EXPECT_EQ(truncate(huge.c_str(), 64LL << 20), 0);
  return huge;
}

TEST(Rescue, ARetrieveOfAHugeFileGivesUp) {
  std::string dir = ScratchDir();
  HugeDocument(dir);
  RunningProgram running = StartProgram(Headless(dir, "{Enter}x{F8}huge.zy{Enter}"));
  ASSERT_TRUE(StoppedWhileReading(running, 1 << 20, 64 << 20));
  kill(running.Pid, SIGTERM);
  kill(running.Pid, SIGCONT);
  RunResult run = FinishProgram(running, std::chrono::seconds(10));
  EXPECT_EQ(run.ExitCode, 128 + SIGTERM);
  EXPECT_EQ(ReadFile(dir + "/zylk3.save"), OneX);
}

// A break (Ctrl-C at the terminal) gives up a retrieve as it gives up a print: with the
// bell, the document left as it was, the editor going on.
TEST(Rescue, ABreakAbandonsARetrieve) {
  std::string dir = ScratchDir();
  HugeDocument(dir);
  for (std::string start : {"{Enter}x{F8}huge.zy{Enter}", "{Enter}x"}) {
    bool commandLine = start == "{Enter}x";
    RunOptions options =
        Headless(dir, (commandLine ? "{Enter}" : start) + "{F7}nafter.zy{Enter}{Enter}{Esc}y");
    if (commandLine) options.Args = {"huge.zy"};
    fs::remove(dir + "/after.zy");
    RunningProgram running = StartProgram(options);
    ASSERT_TRUE(StoppedWhileReading(running, 1 << 20, 64 << 20)) << start;
    kill(running.Pid, SIGINT);
    kill(running.Pid, SIGCONT);
    RunResult run = FinishProgram(running, std::chrono::seconds(10));
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(std::count(run.Stdout.begin(), run.Stdout.end(), '\a'), 1) << start;
    EXPECT_EQ(ReadFile(dir + "/after.zy"), commandLine ? "ZYLK3\r\n\r\n" : OneX) << start;
  }
}

TEST(Rescue, AnEmptyDocumentLeavesNoFile) {
  std::string dir = ScratchDir();
  RunResult run = SignalledAtTheWait(Headless(dir, "{Enter}{Enter}{Enter}"), SIGTERM);
  EXPECT_EQ(run.ExitCode, 128 + SIGTERM);
  EXPECT_FALSE(fs::exists(dir + "/zylk3.save"));
  EXPECT_EQ(run.Stderr, "");
}

TEST(Rescue, ABreakStillEndsWithCaretCAndKeepsTheDocument) {
  std::string dir = ScratchDir();
  // The break is noticed at the next console operation: the first key of F4's question.
  RunResult run = RunProgram(Headless(dir, "{Enter}x{Ctrl+Break}{F4}y"));
  EXPECT_EQ(run.ExitCode, 255);
  EXPECT_EQ(run.Stdout, "^C\r\n");
  EXPECT_EQ(ReadFile(dir + "/zylk3.save"), OneX);
}

}  // namespace
