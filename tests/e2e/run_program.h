// Runs the built program as a user would, headless, and collects what it did.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

struct RunResult {
  int ExitCode = -1;
  std::string Stdout, Stderr;
};

struct RunOptions {
  std::map<std::string, std::string> Env = {};  // added to a clean environment
  std::string Directory = {};                   // where it runs; the build directory if empty
  std::string Program = {};                     // the executable; build/zylk3 if empty
  std::vector<std::string> Args = {};
};

RunResult RunProgram(const RunOptions& options);

// The same in two steps, for tests that act on the program while it runs.
struct RunningProgram {
  int Pid = -1;
  std::string StdoutPath, StderrPath;
};
RunningProgram StartProgram(const RunOptions& options);
RunResult FinishProgram(const RunningProgram& running);
// The same for a run that may hang: past `limit` it is killed (exit code 128 + 9).
RunResult FinishProgram(const RunningProgram& running, std::chrono::milliseconds limit);

// Watching a running program: until it sits waiting on what takes nothing (blocked in
// write(2) or openat(2), or in a poll(2) beside the wake), or until it has read that
// many bytes; each gives up after ten seconds.
::testing::AssertionResult Waiting(const RunningProgram& running);
::testing::AssertionResult HasRead(const RunningProgram& running, long long bytes);
// Stops the program (SIGSTOP) as soon as it has read more than `from` bytes, looking
// without pause; succeeds when it was stopped before it had read `to`, in the middle of
// that reading. A signal sent next is taken there once it goes on (SIGCONT).
::testing::AssertionResult StoppedWhileReading(const RunningProgram& running, long long from,
                                               long long to);

// The build directory (where zylk3 and zylk3.typ lie), the built zylk3, and a fresh
// scratch directory.
std::string BuildDir();
std::string ProgramPath();
// Reviewed files that tests compare against: tests/fixtures.
std::string FixtureDir();
// A new empty folder of the test's own, removed when the test program ends.
std::string ScratchDir();

// A uid that no account has: the other user of a shared directory.
constexpr unsigned Stranger = 54321;
// A symbolic link made by that user (setpriv; the tests run as root), as another user
// of /tmp makes one.
::testing::AssertionResult LinkAs(unsigned user, const std::string& target,
                                  const std::string& link);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// A PNG read back: width, height and 0xRRGGBB per pixel.
struct Picture {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
  std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
};
Picture ReadPng(const std::string& path);
Picture DecodePng(const std::string& png);
