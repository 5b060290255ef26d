// Finding and loading zylk3.typ, as the installed or copied program does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

const std::string Quit = "{Enter}{Esc}y";  // past the title screen, then quit
// Standard output is compared whole, so the bell and the CR LF pairs are part of the expected
// text.
const std::string Question =
    "\aCannot find path to ZYLK3.TYP file.\r\nEnter complete directory path (i.e., C:\\ZYLK\\ ) : ";
const std::string NoFont = "\aCannot find ZYLK3.TYP file.  Aborting program.\r\n";

// PATH leaves out the build directory, so a test that wants the font found along the path has to
// add it.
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
  // The file copy keeps the program's mode on POSIX, so the copy can be run. A size of 0 still
  // writes an empty font, which ends the run differently from no font at all.
  std::string dir = ScratchDir();
  fs::copy_file(ProgramPath(), dir + "/zylk3");
  if (size >= 0) {
    std::string font = ReadFile(BuildDir() + "/zylk3.typ");
    // Cuts the real font short or fills it up with zero bytes.
    font.resize(static_cast<std::size_t>(size), '\0');
    WriteFile(dir + "/zylk3.typ", font);
    // Set after the write, since an ordinary user could not open a read-only file to fill it.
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
  // The key script holds no answer to a question about the adapter, and the output must be the
  // font message alone.
  options.Env["ZYLK3_ADAPTER"] = "vga";
  RunResult run = RunProgram(options);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stdout, NoFont);
}

// 1440 bytes are the least that load, and a byte beyond them does no harm. A shorter file is found
// but fails while being read, hence exit code 100 rather than the 1 of a missing font.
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
      // Searching backwards from position 0 tests for a prefix; the rest of the message names the
      // scratch directory, which differs from run to run.
      EXPECT_EQ(run.Stdout.rfind("Runtime error 100 at ", 0), 0u) << c.name;
    }
  }
}

// The font beside the link is tried first, then the one beside the program the link leads to. A
// short font beside the link ends the run with 100 even though a good one lies beside the program:
// a file that is found is not passed over for a later one.
TEST(FontFile, IsFoundBesideALinkToTheProgramOrBesideTheProgramItself) {
  // ~/bin/zylk3 leads to the program kept with its font in a directory of its own.
  std::string kept = CopyWithFont(1440), bare = CopyWithFont(-1);
  struct Case {
    const char* name;
    std::string target;
    long fontBesideLink;  // bytes, none when negative
    int exitCode;
  } cases[] = {
      {"the font beside the program only", kept + "/zylk3", -1, 0},
      {"the build's own program", ProgramPath(), -1, 0},
      {"through a second link", "", -1, 0},
      {"beside the link first, as the search says", kept + "/zylk3", 1439, 100},
      {"no font on either side", bare + "/zylk3", -1, 1},
  };
  for (const Case& c : cases) {
    std::string bin = ScratchDir(), target = c.target;
    if (target.empty()) {  // ~/bin/zylk3 -> ~/apps/zylk3 -> the program
      target = ScratchDir() + "/zylk3";
      fs::create_symlink(kept + "/zylk3", target);
    }
    fs::create_symlink(target, bin + "/zylk3");
    if (c.fontBesideLink >= 0)
      WriteFile(bin + "/zylk3.typ", std::string(static_cast<std::size_t>(c.fontBesideLink), '\0'));
    RunOptions options = Headless(Quit);
    options.Directory = ScratchDir();
    options.Env["PATH"] = bin + ":/usr/bin:/bin";  // the link first: never an installed copy
    options.Program = "/bin/sh";                   // started by its name, as a user does
    // The shell finds the program along PATH and hands it the bare name, with no directory in it.
    // With exec the program replaces the shell, so the exit code is its own.
    options.Args = {"-c", "exec zylk3"};
    RunResult run = RunProgram(options);
    EXPECT_EQ(run.ExitCode, c.exitCode) << c.name << ": " << run.Stdout << run.Stderr;
    std::string linkDirectory = "C:" + bin + "\\";  // as the search names it
    // Directory /tmp/aB becomes C:\TMP\AB\, while the file name is added afterwards and stays in
    // small letters.
    for (char& ch : linkDirectory) ch = ch == '/' ? '\\' : static_cast<char>(std::toupper(ch));
    // For code 100 the message must name the link's directory, which shows which of the two fonts
    // was opened.
    std::string said = c.exitCode == 1     ? NoFont
                       : c.exitCode == 100 ? "Runtime error 100 at reading glyph 96 of " +
                                                 linkDirectory + "zylk3.typ.\r\n"
                                           : "";
    EXPECT_EQ(run.Stdout, said) << c.name;
  }
}

// The variant directory is tried without a font and with a short one, because a wrong choice would
// show as exit code 1 in the first case and 100 in the second.
TEST(FontFile, IsOpenedInTheDirectoryThatHoldsTheProgramNotInACaseVariant) {
  // Shown in upper case, BIN\ could stand for either directory: Bin/ comes first in
  // byte order, and holds no font or one that would stop the run.
  for (long besideVariant : {-1L, 1439L}) {
    std::string top = ScratchDir();
    fs::create_directory(top + "/bin");
    // 'B' sorts before 'b' in ASCII. The two names are separate directories just on a
    // case-sensitive file system, which this test relies on.
    fs::create_directory(top + "/Bin");
    fs::copy_file(ProgramPath(), top + "/bin/zylk3");
    fs::copy_file(BuildDir() + "/zylk3.typ", top + "/bin/zylk3.typ");
    if (besideVariant >= 0)
      WriteFile(top + "/Bin/zylk3.typ", std::string(static_cast<std::size_t>(besideVariant), '\0'));
    RunOptions options = Headless(Quit);
    options.Directory = ScratchDir();
    options.Env["PATH"] = top + "/bin:/usr/bin:/bin";
    options.Program = "/bin/sh";
    options.Args = {"-c", "exec zylk3"};
    RunResult run = RunProgram(options);
    EXPECT_EQ(run.ExitCode, 0) << besideVariant << ": " << run.Stdout << run.Stderr;
    EXPECT_EQ(run.Stdout, "") << besideVariant;
  }
}

}  // namespace
