// zylk3tool on many files at once: outputs under -d DIR at their inputs' own paths.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

// Runs the tool's binary as a child process on batches of files in a scratch directory, and holds
// its exit code, messages and output files to exact expectations. Tests lay out inputs with Box or
// WriteFile, call Tool with that directory as the working one, so that relative names start there,
// and read the outputs back with ReadFile. The expected bytes often come from a second run on one
// file alone, which ties the batch path to the single-file path. Across the tests, exit code 1
// means that some file failed, 2 wrong usage, and 3 that something was salvaged and nothing
// failed. The terminal and permission tests start the program in their own way.
RunResult Tool(std::vector<std::string> args, const std::string& directory) {
  return RunProgram({.Directory = directory, .Program = ZYLK3TOOL_BINARY, .Args = args});
}

std::string Damaged(const std::string& name) {
  return ReadFile(FixtureDir() + "/damaged/" + name);
}

// A box of documents as it comes off two diskettes.
std::string Box() {
  // Two documents share the name LETTER.ZY on different disks, so outputs that lost their
  // directories would collide. Only NOTES.ZY, with its LF ends, is refused without --salvage.
  std::string dir = ScratchDir();
  fs::create_directories(dir + "/DISK1");
  fs::create_directories(dir + "/DISK2/OLD");
  WriteFile(dir + "/DISK1/LETTER.ZY", Damaged("sound.zy"));
  WriteFile(dir + "/DISK2/LETTER.ZY", Damaged("no-last-end.zy"));
  WriteFile(dir + "/DISK2/OLD/NOTES.ZY", Damaged("lf-ends.zy"));
  return dir;
}

TEST(ToolManyFiles, EachOutputMirrorsItsInputsPath) {
  std::string dir = Box();
  RunResult run = Tool({"to-text", "-r", "DISK1", "DISK2", "-d", "text"}, dir);
  EXPECT_EQ(run.ExitCode, 1) << "NOTES.ZY has LF ends, which to-text refuses";
  EXPECT_EQ(run.Stderr,
            "zylk3tool: to-text: DISK2/OLD/NOTES.ZY:1:6: lines end in LF, not CR LF\n"
            "zylk3tool: to-text: 3 files: 2 done, 1 failed\n");
  // The same input run alone, without -d or -o, goes to standard output and gives the expected
  // text.
  EXPECT_EQ(ReadFile(dir + "/text/DISK1/LETTER.txt"),
            Tool({"to-text", "DISK1/LETTER.ZY"}, dir).Stdout);
  EXPECT_EQ(ReadFile(dir + "/text/DISK2/LETTER.txt"), "Аа\nБб\n");
  // A refused input must leave no output, not even an empty one.
  EXPECT_FALSE(fs::exists(dir + "/text/DISK2/OLD/NOTES.txt"));

  // A second run finds its outputs there already, and does not read them as inputs.
  RunResult again = Tool({"to-text", "--salvage", "-r", ".", "-d", "text"}, dir);
  // A failure outranks a salvage: NOTES.ZY was salvaged, which alone would give 3, but two outputs
  // were refused, so the code is 1.
  EXPECT_EQ(again.ExitCode, 1);
  // The total stays 3 although the walk of "." now also passes the two .txt files of the first
  // run. The leading "./" stays in the message about an input but is dropped from the output
  // paths.
  EXPECT_EQ(again.Stderr,
            "zylk3tool: to-text: text/DISK1/LETTER.txt: exists already (--force replaces it)\n"
            "zylk3tool: to-text: text/DISK2/LETTER.txt: exists already (--force replaces it)\n"
            "zylk3tool: ./DISK2/OLD/NOTES.ZY:1:6: note: lines end in LF, not CR LF (4 lines); read "
            "as line ends\n"
            "zylk3tool: to-text: 3 files: 0 sound, 1 salvaged, 2 failed\n");
  EXPECT_EQ(ReadFile(dir + "/text/DISK2/OLD/NOTES.txt"), "Аа\n\nБб\n");
  RunResult forced = Tool({"to-text", "--salvage", "-r", ".", "-d", "text", "--force"}, dir);
  // With --force the two existing outputs are replaced, so nothing fails and the one salvaged file
  // decides the code.
  EXPECT_EQ(forced.ExitCode, 3) << forced.Stderr;
  EXPECT_TRUE(forced.Stderr.ends_with("3 files: 2 sound, 1 salvaged, 0 failed\n"));
  // An output taken as an input would be mirrored to text/text.
  EXPECT_FALSE(fs::exists(dir + "/text/text"));
}

TEST(ToolManyFiles, AnOutputTakesTheExtensionInPlaceOfItsInputsLastOne) {
  std::string dir = ScratchDir();
  // Only a dot inside the file name starts an extension: the one in DISK.1 does not count, nor
  // does the leading one of .NOTES, so both names gain .txt. A.B.ZY loses just .ZY. The path with
  // ".." is normalized before it is mirrored, so it stays under out.
  struct Case {
    std::string input, output;
  } cases[] = {
      {"DISK.1/README", "out/DISK.1/README.txt"},
      {"DISK.1/.NOTES", "out/DISK.1/.NOTES.txt"},
      {"DISK.1/A.B.ZY", "out/DISK.1/A.B.txt"},
      {"./DISK.1/../DISK.1/C.ZY", "out/DISK.1/C.txt"},
  };
  std::vector<std::string> args = {"to-text", "-d", "out"};
  fs::create_directories(dir + "/DISK.1");
  for (const Case& c : cases) {
    WriteFile(dir + "/" + c.input, Damaged("sound.zy"));
    args.push_back(c.input);
  }
  RunResult run = Tool(args, dir);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  for (const Case& c : cases)
    EXPECT_EQ(ReadFile(dir + "/" + c.output), Tool({"to-text", c.input}, dir).Stdout) << c.input;
}

TEST(ToolManyFiles, OneBadFileNeverStopsTheOthers) {
  std::string dir = Box();
  // Named without -r, a directory is a failure of its own and is not walked.
  fs::create_directories(dir + "/empty");
  WriteFile(dir + "/DISK1/LETTER.DOC", Damaged("stray-bytes.zy"));  // LETTER.txt too
  std::vector<std::string> args = {"to-text", "--salvage",        "-d",
                                   "out",     "DISK1/LETTER.ZY",  "missing.zy",
                                   "empty",   "DISK1/LETTER.DOC", "DISK2/LETTER.ZY"};
  RunResult run = Tool(args, dir);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stderr,
            "zylk3tool: to-text: missing.zy: cannot be read: No such file or directory\n"
            "zylk3tool: to-text: empty: is a directory\n"
            "zylk3tool: to-text: DISK1/LETTER.DOC: its output out/DISK1/LETTER.txt is also that of "
            "DISK1/LETTER.ZY\n"
            "zylk3tool: to-text: 5 files: 2 sound, 0 salvaged, 3 failed\n");
  // This input is named last, after all three failures, so its output shows that the batch went
  // on.
  EXPECT_EQ(ReadFile(dir + "/out/DISK2/LETTER.txt"), "Аа\nБб\n");

  // With several files the exit code is 3 when one needed salvaging and none failed,
  // and 0 when all were sound.
  EXPECT_EQ(Tool({"to-text", "--salvage", "-d", "a", "DISK2/LETTER.ZY", "DISK2/OLD/NOTES.ZY"}, dir)
                .ExitCode,
            3);
  // The document without its last line end counts as sound, so it does not raise the code to 3.
  EXPECT_EQ(
      Tool({"to-text", "--salvage", "-d", "b", "DISK1/LETTER.ZY", "DISK2/LETTER.ZY"}, dir).ExitCode,
      0);
  // One file under -d is a batch of one; a path outside the current directory is
  // mirrored whole.
  RunResult one = Tool({"to-text", dir + "/DISK2/LETTER.ZY", "-d", "../c"}, dir + "/DISK1");
  EXPECT_EQ(one.ExitCode, 0) << one.Stderr;
  // The run starts in DISK1, so ../c is a directory beside it, and the input's whole absolute path
  // is repeated beneath that.
  EXPECT_EQ(ReadFile(dir + "/c" + dir + "/DISK2/LETTER.txt"), "Аа\nБб\n");
}

TEST(ToolManyFiles, SaysWhatIsWrongWithTheirUsage) {
  std::string dir = Box();
  // With -r even DISK1, which holds a single document, counts as several files, so -o is refused
  // there.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"to-text", "DISK1/LETTER.ZY", "DISK2/LETTER.ZY"}, "several files need -d DIR"},
      {{"to-text", "-r", "DISK1", "-o", "x.txt"}, "several files need -d DIR"},
      {{"to-text", "-r", "DISK1", "-d", "t", "-o", "x.txt"}, "-o names one output"},
      {{"to-text", "-", "DISK1/LETTER.ZY", "-d", "t"}, "standard input has no name"},
      {{"to-text", "-r", "DISK1", "-d", "t", "-j", "0"}, "-j takes a whole number from 1"},
  };
  for (const Case& c : cases) {
    RunResult run = Tool(c.args, dir);
    EXPECT_EQ(run.ExitCode, 2) << c.message;
    EXPECT_NE(run.Stderr.find(c.message), std::string::npos) << run.Stderr;
  }
  // Three of the cases name -d t; their usage must be refused before any directory is made.
  EXPECT_FALSE(fs::exists(dir + "/t"));
}

TEST(ToolFromText, SplitsALongTextIntoPartsThatFitTheEditor) {
  std::string dir = ScratchDir();
  std::string text, long300;
  for (int n = 1; n <= 650; ++n) text += "строка " + std::to_string(n) + "\n";
  for (int n = 1; n <= 300; ++n) long300 += "ж\n";
  WriteFile(dir + "/long.txt", text);
  WriteFile(dir + "/fits.txt", long300);
  WriteFile(dir + "/late.txt", text + "x\n");
  RunResult run = Tool({"from-text", "long.txt", "-o", "out/long.zy", "--split"}, dir);
  // The directory of an -o name is not created, unlike the one given to -d.
  EXPECT_EQ(run.ExitCode, 1) << "no directory out";
  fs::create_directories(dir + "/out");
  run = Tool({"from-text", "long.txt", "-o", "out/long.zy", "--split"}, dir);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  // Once the text is split, the -o name only supplies the stem for long-1.zy and those after it.
  EXPECT_FALSE(fs::exists(dir + "/out/long.zy"));
  std::string back;
  for (int part = 1; part <= 3; ++part) {
    std::string name = "out/long-" + std::to_string(part) + ".zy";
    RunResult check = Tool({"check", name}, dir);
    // 650 lines give 300 + 300 + 50.
    EXPECT_EQ(check.Stdout, name + (part < 3 ? ": ok (300 lines)\n" : ": ok (50 lines)\n"));
    back += Tool({"to-text", name}, dir).Stdout;
  }
  // The joined parts equal the text, so no line is lost or doubled where it was cut.
  EXPECT_EQ(back, text);
  EXPECT_FALSE(fs::exists(dir + "/out/long-4.zy"));

  // 300 lines fit as they are; a fault late in the text leaves no parts behind.
  EXPECT_EQ(Tool({"from-text", "fits.txt", "-o", "fits.zy", "--split"}, dir).ExitCode, 0);
  EXPECT_TRUE(fs::exists(dir + "/fits.zy"));
  // Exactly 300 lines is the edge: one document, its name left without a number.
  EXPECT_FALSE(fs::exists(dir + "/fits-1.zy"));
  RunResult late = Tool({"from-text", "late.txt", "-o", "late.zy", "--split"}, dir);
  EXPECT_EQ(late.ExitCode, 1);
  EXPECT_NE(late.Stderr.find("late.txt:651:1: 'x' (U+0078) is shown by no glyph"),
            std::string::npos)
      << late.Stderr;
  EXPECT_FALSE(fs::exists(dir + "/late-1.zy"));
  // Numbered parts cannot go to standard output, so this is a usage error.
  EXPECT_EQ(Tool({"from-text", "long.txt", "-o", "-", "--split"}, dir).ExitCode, 2);

  // Many texts under -d, each split where it must be.
  run = Tool({"from-text", "--split", "long.txt", "fits.txt", "late.txt", "-d", "docs"}, dir);
  EXPECT_EQ(run.ExitCode, 1);
  // The summary counts texts, not parts: long.txt makes three documents but is one done.
  EXPECT_TRUE(run.Stderr.ends_with("zylk3tool: from-text: 3 files: 2 done, 1 failed\n"))
      << run.Stderr;
  EXPECT_TRUE(fs::exists(dir + "/docs/long-3.zy"));
  EXPECT_EQ(ReadFile(dir + "/docs/fits.zy"), ReadFile(dir + "/fits.zy"));
}

TEST(ToolRender, DrawsManyDocumentsAsItDrawsEach) {
  std::string dir = Box();
  RunResult run = Tool({"render", "-r", "DISK1", "DISK2", "-d", "png", "--scale", "2"}, dir);
  EXPECT_EQ(run.ExitCode, 1) << "NOTES.ZY has LF ends";
  EXPECT_TRUE(run.Stderr.ends_with("zylk3tool: render: 3 files: 2 done, 1 failed\n")) << run.Stderr;
  for (std::string name : {"DISK1/LETTER", "DISK2/LETTER"}) {
    // one.png is written again on each pass and once more below, so -o has to replace an existing
    // file.
    ASSERT_EQ(Tool({"render", name + ".ZY", "-o", "one.png", "--scale", "2"}, dir).ExitCode, 0);
    EXPECT_EQ(ReadFile(dir + "/png/" + name + ".png"), ReadFile(dir + "/one.png")) << name;
  }
  run = Tool({"render", "--thumbnail", "64", "DISK1/LETTER.ZY", "DISK2/LETTER.ZY", "-d", "t"}, dir);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  ASSERT_EQ(Tool({"render", "--thumbnail", "64", "DISK2/LETTER.ZY", "-o", "one.png"}, dir).ExitCode,
            0);
  EXPECT_EQ(ReadFile(dir + "/t/DISK2/LETTER.png"), ReadFile(dir + "/one.png"));
}

// What the tool writes on a terminal, run there with the words, from the directory.
std::string OnATerminal(const std::vector<std::string>& words, const std::string& directory) {
  // forkpty gives the child a terminal for its standard input, output and error, so messages and
  // progress arrive here in one stream.
  int terminal = -1;
  pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(ZYLK3TOOL_BINARY)};
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    // If chdir or execv fails, the child must not return into the test; _exit also skips the exit
    // handlers and buffers copied from the parent.
    if (::chdir(directory.c_str()) == 0) ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  std::string seen;
  char buffer[4096];
  // Reading comes before waitpid, since a child that fills the terminal's buffer would block for
  // good. On Linux the read fails with EIO once the child's side is closed, so an error ends the
  // loop as zero does.
  for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
    seen.append(buffer, static_cast<std::size_t>(n));
  ::close(terminal);
  ::waitpid(pid, nullptr, 0);
  return seen;
}

TEST(ToolManyFiles, ShowsItsProgressOnATerminal) {
  std::string dir = Box();
  std::string seen = OnATerminal({"check", "-r", ".", "-j", "2"}, dir);
  const std::string progress = "\rzylk3tool: check: ";
  EXPECT_NE(seen.find(progress + "1/3 files"), std::string::npos) << seen;
  EXPECT_NE(seen.find(progress + "3/3 files"), std::string::npos) << seen;
  // Each message, and the summary, begins on a line the progress was taken off.
  EXPECT_NE(seen.find("\r\033[K./DISK1/LETTER.ZY: ok (3 lines)"), std::string::npos) << seen;
  // The terminal turns the tool's "\n" into "\r\n". "\r\033[K" goes back to the line's start and
  // erases the progress.
  EXPECT_TRUE(
      seen.ends_with("\r\033[Kzylk3tool: check: 3 files: 2 ok, 1 with faults, 0 failed\r\n"))
      << seen;
}

// A drop box: folders the user may search and write in but not list, as another user
// may make them; the outputs go in all the same.
TEST(ToolManyFiles, OutputsGoIntoFoldersThatCannotBeListed) {
  if (::getuid() != 0) GTEST_SKIP() << "another user's folders take the superuser to make";
  std::string dir = Box();
  // The other user has to get through the scratch directory to reach the input and the outputs.
  fs::permissions(dir, fs::perms::all);
  fs::create_directories(dir + "/out/DISK1");
  // Execute without read lets others pass through a folder but not list it; DISK1 below adds
  // write, so files can be created there.
  fs::permissions(dir + "/out", fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(dir + "/out/DISK1",
                  fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec);
  RunResult run =
      RunProgram({.Directory = dir,
                  .Program = "/usr/bin/setpriv",
                  .Args = {"--reuid=65534", "--regid=65534", "--clear-groups", ZYLK3TOOL_BINARY,
                           "to-text", "-d", "out", "DISK1/LETTER.ZY"}});
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(ReadFile(dir + "/out/DISK1/LETTER.txt"),
            Tool({"to-text", "DISK1/LETTER.ZY"}, dir).Stdout);
}

TEST(ToolManyFiles, ADirectoryThatCannotBeListedNeverStopsTheOthers) {
  std::string dir = Box();
  fs::permissions(dir, fs::perms::all);
  fs::permissions(dir + "/DISK1", fs::perms::none);
  // Root lists any directory: the run is then made as nobody.
  std::vector<std::string> args = {"check", "-r", "DISK1", "DISK2"};
  std::string program = ZYLK3TOOL_BINARY;
  if (::getuid() == 0) {
    // The setpriv options and the tool's path go in front, so the arguments already there remain
    // the tool's own.
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
    program = "/usr/bin/setpriv";
  }
  RunResult run = RunProgram({.Directory = dir, .Program = program, .Args = args});
  // Access is restored before the checks, or an ordinary owner could not list or empty DISK1
  // afterwards.
  fs::permissions(dir + "/DISK1", fs::perms::owner_all);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stdout,
            "DISK2/LETTER.ZY: ok (2 lines)\nDISK2/OLD/NOTES.ZY:1:6: lines end in LF, not CR LF (4 "
            "lines)\n");
  // The directory that could not be walked counts as one failed file, which makes the total 3.
  // Findings about documents go to standard output, while this failure and the summary go to
  // standard error.
  EXPECT_EQ(run.Stderr,
            "zylk3tool: check: DISK1: cannot be walked: Permission denied\n"
            "zylk3tool: check: 3 files: 1 ok, 1 with faults, 1 failed\n");
}

}  // namespace
