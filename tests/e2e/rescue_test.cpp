// A document that holds text survives the run being ended from outside.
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

TEST(Rescue, APrintUnderWayGivesUp) {
  std::string dir = ScratchDir();
  // 100 full lines are more than a pipe holds, and the command reads none of it.
  std::string keys = "{Enter}";
  for (int i = 0; i < 100; ++i) keys += std::string(49, 'x') + "{Enter}";
  RunOptions options = Headless(dir, keys + "{F6}");
  options.Env["ZYLK3_PRINTER"] = "|sleep 60";
  RunningProgram running = StartProgram(options);
  // Blocked in write(2) on the full pipe.
  std::string call;
  for (int i = 0; i < 2000 && call.rfind("1 ", 0) != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    call = ReadFile("/proc/" + std::to_string(running.Pid) + "/syscall");
  }
  ASSERT_EQ(call.rfind("1 ", 0), 0u) << "never blocked writing: " << call;
  kill(running.Pid, SIGTERM);
  RunResult run = FinishProgram(running);
  EXPECT_EQ(run.ExitCode, 128 + SIGTERM);
  EXPECT_EQ(ReadFile(dir + "/zylk3.save").size(), 7 + 100 * 51 + 2);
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
