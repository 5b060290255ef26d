// The built zylk3tool as a command-line tool: its usage, its messages, its input and
// its output, whatever the disk and the memory do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tool/tool_run.h"

namespace {

namespace fs = std::filesystem;

// Runs the built zylk3tool as a user would and holds it to its exit codes, its messages and the
// files it leaves. The tests write their input into a scratch directory, then start the tool
// through Tool with a list of arguments, or through Shell where pipes, redirections or limits are
// needed. Exit code 0 means done, 1 that the input or output failed, and 2 that the command line
// was wrong. After failures they also look at the disk, since a refused command must leave old
// files as they were and no new ones behind.
TEST(Tool, SaysWhatIsWrongWithItsInputAndUsage) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/doc.zy", EveryGlyph);
  WriteFile(dir + "/text.zy", "hello\r\n");
  // Positions count from the start of the file, the magic line included: the bad byte is the third
  // of the file's third line, so the message says 3:3.
  WriteFile(dir + "/byte.zy", "ZYLK3\r\n\x21\x21\r\n\x21\x21\x05\r\n");
  std::string many = "ZYLK3\r\n";
  for (int i = 0; i < 301; ++i) many += "\x21\r\n";
  WriteFile(dir + "/many.zy", many);
  // The first and last letters are Cyrillic and the middle one is Latin. Columns count characters
  // and not bytes: the letter before b takes two bytes, yet b is at column 2.
  WriteFile(dir + "/latin.txt", "аbв\n");
  WriteFile(dir + "/long.txt", "ж\n" + std::string(25, ' ') + std::string(50, '1') + "\n");
  WriteFile(dir + "/stream.prn", "");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"to-text", "text.zy"}, 1, "text.zy:1:1: not a document file"},
      {{"to-text", "byte.zy"}, 1, "byte.zy:3:3: a byte that stands for no glyph"},
      {{"print", "many.zy"}, 1, "many.zy:302:1: more than 300 document lines"},
      {{"render", "missing.zy", "-o", "x.png"}, 1, "missing.zy: cannot be read"},
      {{"to-text", "."}, 1, ".: is a directory"},
      {{"from-text", "latin.txt", "-o", "x.zy"},
       1,
       "latin.txt:1:2: 'b' (U+0062) is shown by no glyph"},
      {{"from-text", "long.txt", "-o", "x.zy"}, 1, "long.txt:2:50: more than 49 characters"},
      {{"from-text", "long.txt", "-o", "x.zy", "--wrap"},
       1,
       "long.txt:2:75: more than 49 characters and no space"},
      {{"to-text", "doc.zy", "-o", "no/such/dir/x.txt"},
       1,
       "no/such/dir/x.txt: cannot be created: No such file or directory"},
      {{"from-text", "latin.txt"},
       2,
       "from-text: the document file to write is named with -o\nusage: zylk3tool from-text TXT -o "
       "DOC [--wrap] [--split] [--pass-over] | TXT... -d DIR\n"},
      // With no file named, standard input is read (here /dev/null, which is refused).
      {{"to-text"}, 1, "to-text: standard input: is neither a file nor a pipe"},
      {{"to-text", "-d", "out"}, 2, "to-text: no input file"},
      {{"to-text", "doc.zy", "other.zy"}, 2, "several files need -d DIR"},
      {{"print", "doc.zy", "other.zy"}, 2, "one input file only"},
      {{"to-text", "doc.zy", "--wrap"}, 2, "unknown option --wrap"},
      {{"to-text", "doc.zy", "-o"}, 2, "-o needs a value"},
      {{"render", "doc.zy", "-o", "x.png", "--scale", "0"},
       2,
       "--scale takes a whole number from 1 to 16, not 0"},
      {{"render", "doc.zy", "-o", "x.png", "--scale", "2x"}, 2, "not 2x"},
      {{"render", "doc.zy"}, 2, "the PNG file to write is named with -o"},
      {{"preview", "stream.prn", "-o", "x.jpg"}, 2, "ends in .pdf or .png"},
      {{"preview", "stream.prn", "-o", "x.pdf", "--paper", "b5"},
       2,
       "--paper is auto, letter or a4, not b5"},
      {{"frobnicate"}, 2, "unknown command frobnicate"},
      {{}, 2, "usage: zylk3tool COMMAND"},
  };
  for (const Case& c : cases) {
    RunResult run = Tool(c.args, dir);
    // Only a label for failures: the command and its first argument. One case has no arguments at
    // all, so args[0] must not be read unchecked.
    std::string command =
        c.args.empty() ? "" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(run.ExitCode, c.exitCode) << command << ": " << run.Stderr;
    EXPECT_NE(run.Stderr.find(c.message), std::string::npos) << command << ": " << run.Stderr;
    // A failing command writes nothing to standard output, so that a pipe behind it never takes a
    // message for a document.
    EXPECT_EQ(run.Stdout, "") << command;
  }
  // Several cases name these as their output, and none of them may have created it.
  EXPECT_FALSE(fs::exists(dir + "/x.zy"));
  EXPECT_FALSE(fs::exists(dir + "/x.png"));
}

TEST(Tool, FollowsTheConventionsOfCommandLineTools) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/all.zy", EveryGlyph);
  // The tool's own text serves as the expected output below. Turning it back with from-text must
  // give EveryGlyph exactly, which keeps the comparison from resting on to-text alone.
  std::string text = Tool({"to-text", "all.zy"}, dir).Stdout;
  WriteFile(dir + "/all.txt", text);
  WriteFile(dir + "/bom.txt", "\xEF\xBB\xBF" + text);
  std::string lf = EveryGlyph;
  // Erasing the CR leaves its LF at the same index, so the search can go on from there without
  // passing over a pair.
  for (std::size_t at = lf.find("\r\n"); at != lf.npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
  WriteFile(dir + "/lf.zy", lf);
  ASSERT_EQ(Shell("zylk3tool render all.zy -o two.png --scale 2", dir).ExitCode, 0);
  ASSERT_EQ(Shell("zylk3tool print all.zy -o all.prn", dir).ExitCode, 0);
  struct Case {
    std::string line;
    std::string out;  // standard output, exactly
  } cases[] = {
      {"zylk3tool to-text - < all.zy", text},
      {"zylk3tool to-text all.zy -o -", text},
      {"cat all.txt | zylk3tool from-text - -o -", EveryGlyph},
      {"zylk3tool from-text bom.txt -o -", EveryGlyph},
      {"zylk3tool print - < all.zy", ReadFile(dir + "/all.prn")},
      {"zylk3tool to-text < all.zy", text},
      {"cat all.txt | zylk3tool from-text -o -", EveryGlyph},
      {"zylk3tool print < all.zy", ReadFile(dir + "/all.prn")},
      {"zylk3tool render all.zy --scale=2 -o -", ReadFile(dir + "/two.png")},
      {"zylk3tool render all.zy --scale=2 -o=x", ""},  // "=" is for long options only
      {"zylk3tool --version", "zylk3tool 0.1.0\n"},
  };
  for (const Case& c : cases) {
    RunResult run = Shell(c.line, dir);
    // An empty out marks a case that must be refused as wrong usage. The others succeed.
    EXPECT_EQ(run.ExitCode, c.out.empty() ? 2 : 0) << c.line << ": " << run.Stderr;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both values on failure, and some
    // of them are pictures.
    EXPECT_TRUE(run.Stdout == c.out) << c.line;
  }
  RunResult run = Tool({"to-text", "lf.zy"}, dir);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stderr, "zylk3tool: to-text: lf.zy:1:6: lines end in LF, not CR LF\n");
  RunResult pdf = Shell("zylk3tool preview - -o - --paper letter < all.prn", dir);
  EXPECT_EQ(pdf.ExitCode, 0) << pdf.Stderr;
  // The PDF's signature must be the very first bytes: anything else written to standard output
  // would spoil the file.
  EXPECT_TRUE(pdf.Stdout.starts_with("%PDF-")) << pdf.Stdout.substr(0, 20);
}

// What cannot be written to standard output is a failure, with the system's reason; a
// closed standard output lends its number to no file that the command opens.
TEST(Tool, FailsWhenItsOutputCannotBeWritten) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/all.zy", EveryGlyph);
  // Every write to /dev/full fails as if the disk had no room. With >&- the tool starts without
  // descriptor 1, and writing to it gives the other message.
  const std::string full = "standard output cannot be written: No space left on device\n";
  const std::string closed = "standard output cannot be written: Bad file descriptor\n";
  struct Case {
    std::string line;
    std::string message;  // the end of standard error
  } cases[] = {
      {"zylk3tool --help > /dev/full", full},
      {"zylk3tool to-text --help > /dev/full", full},
      {"zylk3tool to-text all.zy > /dev/full", full},
      {"zylk3tool render all.zy -o - > /dev/full", full},
      {"zylk3tool preview all.zy -o - --paper letter > /dev/full", full},
      {"zylk3tool check all.zy >&-", closed},
      {"zylk3tool --version >&-", closed},
  };
  for (const Case& c : cases) {
    RunResult run = Shell(c.line, dir);
    EXPECT_EQ(run.ExitCode, 1) << c.line << ": " << run.Stderr;
    EXPECT_TRUE(run.Stderr.ends_with(c.message)) << c.line << ": " << run.Stderr;
  }
  // Opening a file takes the lowest free descriptor, which would be 1 here. The command writes to
  // a file and needs no standard output, so it must still succeed.
  RunResult run = Shell("zylk3tool to-text all.zy -o all.txt >&-", dir);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  // Anything meant for standard output that had landed in the file would make it differ from the
  // output of an ordinary run.
  EXPECT_EQ(ReadFile(dir + "/all.txt"), Tool({"to-text", "all.zy"}, dir).Stdout);
}

TEST(Tool, NeverWritesOverItsInputAndReadsOnlyWhatEnds) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/doc.zy", EveryGlyph);
  WriteFile(dir + "/doc.txt", "аб\n");
  // The same file under other names: comparing paths as text would not find that input and output
  // are one.
  fs::create_hard_link(dir + "/doc.zy", dir + "/hard.zy");
  fs::create_symlink("doc.zy", dir + "/soft.zy");
  WriteFile(dir + "/big.zy", "");
  // The ull matters: 10 << 30 does not fit in an int.
  fs::resize_file(dir + "/big.zy", 10ull << 30);  // sparse: 10 GB of nothing
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"to-text", "doc.zy", "-o", "doc.zy"}, 2, "doc.zy: is the input file itself"},
      {{"to-text", "doc.zy", "-o", "hard.zy"}, 2, "hard.zy: is the input file itself"},
      {{"render", "soft.zy", "-o", "./doc.zy"}, 2, "./doc.zy: is the input file itself"},
      {{"from-text", "doc.txt", "-o", "doc.txt"}, 2, "doc.txt: is the input file itself"},
      {{"preview", "doc.zy", "-o", "doc.pdf", "--paper", "letter"}, 0, ""},
      {{"to-text", "big.zy"}, 1, "big.zy: is larger than 64 MiB"},
      {{"preview", "big.zy", "-o", "big.pdf", "--paper", "letter"},
       1,
       "big.zy: is larger than 64 MiB"},
      {{"to-text", "/dev/zero"}, 1, "/dev/zero: is a device, not a regular file"},
      {{"from-text", "/dev/null", "-o", "x.zy"}, 1, "/dev/null: is a device, not a regular file"},
  };
  for (const Case& c : cases) {
    RunResult run = Tool(c.args, dir);
    EXPECT_EQ(run.ExitCode, c.exitCode) << c.args[1] << ": " << run.Stderr;
    // The empty message of the case that succeeds is found in any text, so only its exit code
    // counts. It shows that an output which differs from the input in its extension alone is
    // accepted.
    EXPECT_NE(run.Stderr.find(c.message), std::string::npos) << c.args[1] << ": " << run.Stderr;
  }
  // The exit codes do not show whether a file was emptied before the refusal, so the inputs are
  // read back.
  EXPECT_EQ(ReadFile(dir + "/doc.zy"), EveryGlyph);
  EXPECT_EQ(ReadFile(dir + "/doc.txt"), "аб\n");
  EXPECT_FALSE(fs::exists(dir + "/big.pdf"));

  // A pipe is read to its end, and refused once it passes the bound.
  RunResult piped = Shell("cat doc.zy | zylk3tool to-text - -o -", dir);
  EXPECT_EQ(piped.ExitCode, 0) << piped.Stderr;
  // 64 MiB is 67,108,864 bytes, so 70,000,000 are just past the bound. The exit code of a pipeline
  // is that of its last command, here the tool.
  RunResult endless = Shell("head -c 70000000 /dev/zero | zylk3tool to-text -", dir);
  EXPECT_EQ(endless.ExitCode, 1);
  EXPECT_EQ(endless.Stderr,
            "zylk3tool: to-text: standard input: is larger than 64 MiB, more than any document or "
            "print\n");
}

// An output that the disk has no room for leaves the old file whole, and nothing else.
TEST(Tool, AFullDiskLeavesTheOldOutputWhole) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk takes the superuser";
  std::string dir = ScratchDir(), disk = dir + "/disk";
  // Many pages of glyphs: pictures of many times the page of memory that an old file
  // holds, which a write in place could use.
  std::vector<std::vector<int>> lines(300, Glyphs(1, 49));
  WriteFile(dir + "/doc.zy", DocumentOf(lines));
  fs::create_directory(disk);
  // The old files, and then as much as the rest of the disk holds.
  ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k"), 0);
  const std::string old = "old picture";
  // The third name is doc-1.png because a preview into PNG numbers its pages: asked for doc.png,
  // it writes page 1 there.
  for (const char* name : {"doc.png", "doc.pdf", "doc-1.png"}) WriteFile(disk + "/" + name, old);
  // The cat can end only by failing, when no room is left. An exit code of 0 would mean that the
  // disk is not full.
  EXPECT_NE(Shell("cat /dev/zero > disk/filler", dir).ExitCode, 0);
  struct Case {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{"render", "doc.zy", "-o", "disk/doc.png"}, "disk/doc.png"},
      {{"preview", "doc.zy", "-o", "disk/doc.pdf", "--paper", "letter"}, "disk/doc.pdf"},
      {{"preview", "doc.zy", "-o", "disk/doc.png", "--paper", "letter"}, "disk/doc-1.png"},
  };
  for (const Case& c : cases) {
    RunResult run = Tool(c.args, dir);
    EXPECT_EQ(run.ExitCode, 1) << c.args[0] << " " << c.output << ": " << run.Stderr;
    EXPECT_NE(run.Stderr.find("cannot be written"), std::string::npos) << run.Stderr;
    EXPECT_EQ(ReadFile(dir + "/" + c.output), old) << c.output;
  }
  // The three old files and the filler. A temporary file left by a failed write would make a
  // fifth.
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 4);
  // Detaching takes the disk out of the directory tree at once, even if something still holds it
  // open.
  umount2(disk.c_str(), MNT_DETACH);
}

// Memory that runs out is a failure with a message, never an abort. The sanitizers
// reserve more address space than any limit that would show it.
TEST(Tool, RunningOutOfMemoryIsAFailureWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer takes no limit on the address space";
#endif
  std::string dir = ScratchDir();
  // 60 MiB is under the tool's bound of 64 MiB, so the file is not refused for its size, but it
  // cannot fit in an address space of 60 MiB that also holds the program.
  WriteFile(dir + "/big.txt", std::string(60 << 20, 'a'));
  // prlimit sets the limit for the tool alone, and neither the shell nor this test is held to it.
  RunResult run = Shell("prlimit --as=$((60 << 20)) zylk3tool from-text big.txt -o big.zy", dir);
  fs::remove(dir + "/big.txt");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stderr, "zylk3tool: from-text: out of memory\n");
  EXPECT_FALSE(fs::exists(dir + "/big.zy"));
}

TEST(Tool, EveryCommandExplainsItself) {
  for (std::string command : {"to-text", "from-text", "print", "render", "preview"}) {
    RunResult run = Tool({command, "--help"});
    EXPECT_EQ(run.ExitCode, 0) << command;
    // The space after the name makes it match as a whole word, and standard output is where help
    // belongs when it was asked for.
    EXPECT_TRUE(run.Stdout.starts_with("usage: zylk3tool " + command + " ")) << run.Stdout;
    // The general help must list the command too.
    EXPECT_NE(Tool({"--help"}).Stdout.find("zylk3tool " + command + " "), std::string::npos);
  }
}

}  // namespace
