// Finding and loading zylk3.typ, as the installed or copied program does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

const std::string Quit = "{Enter}{Esc}y";  // past the title screen, then quit
const std::string Question =
    "\aCannot find path to ZYLK3.TYP file.\r\nEnter complete directory path (i.e., C:\\ZYLK\\ ) : ";
const std::string NoFont = "\aCannot find ZYLK3.TYP file.  Aborting program.\r\n";

RunOptions Headless(const std::string& keys) {
  return {.Env = {{"ZYLK3_VIDEO", "headless"},
                  {"ZYLK3_ADAPTER", "cga"},
                  {"ZYLK3_KEYS", keys},
                  {"PATH", "/usr/bin:/bin"}}};
}

// A copy of the program in a directory of its own, with a font of `size` bytes (none
// when negative) beside it.
std::string CopyWithFont(long size,
                         fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
  std::string dir = ScratchDir();
  fs::copy_file(ProgramPath(), dir + "/zylk3");
  if (size >= 0) {
    std::string font = ReadFile(BuildDir() + "/zylk3.typ");
    font.resize(static_cast<std::size_t>(size), '\0');
    WriteFile(dir + "/zylk3.typ", font);
    fs::permissions(dir + "/zylk3.typ", perms);
  }
  return dir;
}

TEST(FontFile, IsFoundBesideTheProgramInItsDirectory) {
  RunResult run = RunProgram(Headless(Quit));
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stdout, "");
}

TEST(FontFile, IsFoundAlongThePath) {
  RunOptions options = Headless(Quit);
  options.Directory = ScratchDir();
  options.Env["PATH"] = "/usr/bin:" + BuildDir() + ":/bin";
  RunResult run = RunProgram(options);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stdout, "");
}

TEST(FontFile, IsAskedForWhereTheProgramCannotFindItself) {
  std::string dir = BuildDir();
  std::string dosDir = "C:" + dir;
  for (char& c : dosDir)
    if (c == '/') c = '\\';
  for (const std::string& answer : {dir + "/", dosDir + "\\"}) {
    RunOptions options = Headless(answer + "{Enter}" + Quit);
    options.Directory = ScratchDir();
    RunResult run = RunProgram(options);
    EXPECT_EQ(run.ExitCode, 0) << answer << run.Stderr;
    EXPECT_EQ(run.Stdout, Question + answer + "\r\n") << answer;
  }
}

TEST(FontFile, MissingEndsTheRunBeforeAnyQuestion) {
  RunOptions options = Headless(Quit);
  options.Directory = CopyWithFont(-1);
  options.Program = options.Directory + "/zylk3";
  options.Env["ZYLK3_ADAPTER"] = "vga";
  RunResult run = RunProgram(options);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stdout, NoFont);
}

TEST(FontFile, OfWrongSizesAndModes) {
  struct Case {
    const char* name;
    long size;
    fs::perms perms;
    int exitCode;
  } cases[] = {
      {"exactly 1440 bytes", 1440, fs::perms::owner_read | fs::perms::owner_write, 0},
      {"a longer one", 1441, fs::perms::owner_read | fs::perms::owner_write, 0},
      {"read-only", 1440, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
       0},
      {"one byte short", 1439, fs::perms::owner_read | fs::perms::owner_write, 100},
      {"empty", 0, fs::perms::owner_read | fs::perms::owner_write, 100},
  };
  for (const Case& c : cases) {
    RunOptions options = Headless(Quit);
    options.Directory = CopyWithFont(c.size, c.perms);
    options.Program = options.Directory + "/zylk3";
    RunResult run = RunProgram(options);
    EXPECT_EQ(run.ExitCode, c.exitCode) << c.name << ": " << run.Stdout << run.Stderr;
    if (c.exitCode == 100) {
      EXPECT_EQ(run.Stdout.rfind("Runtime error 100 at ", 0), 0u) << c.name;
    }
  }
}

}  // namespace
