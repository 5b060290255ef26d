// The built zylk3tool run as a user runs it, on fixture files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "charset/glyph_font.h"
#include "charset/layout_tables.h"
#include "e2e/run_program.h"
#include "output/printing.h"
#include "platform/graphics/fonts.h"
#include "tools/zylk3tool/thumbnail.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

RunResult Tool(std::vector<std::string> args, std::string directory = "",
               std::map<std::string, std::string> env = {}) {
  return RunProgram(
      {.Env = env, .Directory = directory, .Program = ZYLK3TOOL_BINARY, .Args = args});
}

GlyphFontRecords BuiltFont() {
  std::string bytes = ReadFile(BuildDir() + "/zylk3.typ");
  GlyphFontRecords font;
  EXPECT_EQ(ReadGlyphRecords(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), font),
            0);
  return font;
}

// A document file of the given lines of glyph codes.
std::string DocumentOf(const std::vector<std::vector<int>>& lines) {
  std::string file = "ZYLK3\r\n";
  for (const auto& line : lines) {
    for (int g : line) file += static_cast<char>(g + 32);
    file += "\r\n";
  }
  return file;
}

std::vector<int> Glyphs(int first, int last) {
  std::vector<int> glyphs;
  for (int g = first; g <= last; ++g) glyphs.push_back(g);
  return glyphs;
}

// Every glyph, the cursor mark (byte 111) among them, and an empty line.
const std::string EveryGlyph = DocumentOf({Glyphs(1, 49), Glyphs(50, 96), {}});

TEST(ToolText, EveryGlyphGoesToTextAndBackByteForByte) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/all.zy", EveryGlyph);
  RunResult toText = Tool({"to-text", "all.zy", "-o", "all.txt"}, dir);
  ASSERT_EQ(toText.ExitCode, 0) << toText.Stderr;
  std::string text = ReadFile(dir + "/all.txt");
  EXPECT_TRUE(text.starts_with("АаБбВв")) << text;
  EXPECT_NE(text.find("0,. /\u2581\":"), std::string::npos) << "glyphs 74 to 81";
  EXPECT_TRUE(text.ends_with("|<>?\n\n"));
  EXPECT_EQ(Tool({"to-text", "all.zy"}, dir).Stdout, text);

  RunResult fromText = Tool({"from-text", "all.txt", "-o", "back.zy"}, dir);
  ASSERT_EQ(fromText.ExitCode, 0) << fromText.Stderr;
  EXPECT_EQ(fromText.Stderr, "");
  EXPECT_EQ(ReadFile(dir + "/back.zy"), EveryGlyph);
}

TEST(ToolText, TextGoesToADocumentAndBack) {
  std::string dir = ScratchDir();
  const std::string text =
      "Съешь же ещё этих мягких французских булок, да выпей чаю.\n\n  1990 (г.) ▁\n";
  WriteFile(dir + "/t.txt", text);
  RunResult run = Tool({"from-text", "t.txt", "-o", "t.zy", "--wrap"}, dir);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr,
            "zylk3tool: t.txt:1:12: note: Ё and ё are not in the font and were written as Е and е "
            "(1 in all)\n");
  EXPECT_EQ(Tool({"to-text", "t.zy"}, dir).Stdout,
            "Съешь же еще этих мягких французских булок, да\nвыпей чаю.\n\n  1990 (г.) ▁\n");
}

TEST(ToolText, ReplacesTheOutputOnlyWhenItSucceeds) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/old.zy", EveryGlyph);
  WriteFile(dir + "/bad.txt", "аб\nabc\n");
  WriteFile(dir + "/good.txt", "аб\n");
  EXPECT_EQ(Tool({"from-text", "bad.txt", "-o", "old.zy"}, dir).ExitCode, 1);
  EXPECT_EQ(ReadFile(dir + "/old.zy"), EveryGlyph);
  EXPECT_EQ(Tool({"from-text", "good.txt", "-o", "old.zy"}, dir).ExitCode, 0);
  EXPECT_EQ(ReadFile(dir + "/old.zy"), "ZYLK3\r\n\x22\x24\r\n");  // glyphs 2 and 4
}

TEST(Tool, SaysWhatIsWrongWithItsInputAndUsage) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/doc.zy", EveryGlyph);
  WriteFile(dir + "/text.zy", "hello\r\n");
  WriteFile(dir + "/byte.zy", "ZYLK3\r\n\x21\x21\r\n\x21\x21\x05\r\n");
  std::string many = "ZYLK3\r\n";
  for (int i = 0; i < 301; ++i) many += "\x21\r\n";
  WriteFile(dir + "/many.zy", many);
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
       "DOC [--wrap] [--split] | TXT... -d DIR\n"},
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
    std::string command =
        c.args.empty() ? "" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(run.ExitCode, c.exitCode) << command << ": " << run.Stderr;
    EXPECT_NE(run.Stderr.find(c.message), std::string::npos) << command << ": " << run.Stderr;
    EXPECT_EQ(run.Stdout, "") << command;
  }
  EXPECT_FALSE(fs::exists(dir + "/x.zy"));
  EXPECT_FALSE(fs::exists(dir + "/x.png"));
}

// A shell line run where zylk3tool is found along PATH.
RunResult Shell(const std::string& line, const std::string& directory) {
  return RunProgram({.Env = {{"PATH", BuildDir() + ":/usr/bin:/bin"}},
                     .Directory = directory,
                     .Program = "/bin/sh",
                     .Args = {"-c", line}});
}

TEST(Tool, FollowsTheConventionsOfCommandLineTools) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/all.zy", EveryGlyph);
  std::string text = Tool({"to-text", "all.zy"}, dir).Stdout;
  WriteFile(dir + "/all.txt", text);
  WriteFile(dir + "/bom.txt", "\xEF\xBB\xBF" + text);
  std::string lf = EveryGlyph;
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
    EXPECT_EQ(run.ExitCode, c.out.empty() ? 2 : 0) << c.line << ": " << run.Stderr;
    EXPECT_TRUE(run.Stdout == c.out) << c.line;
  }
  RunResult run = Tool({"to-text", "lf.zy"}, dir);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stderr, "zylk3tool: to-text: lf.zy:1:6: lines end in LF, not CR LF\n");
  RunResult pdf = Shell("zylk3tool preview - -o - --paper letter < all.prn", dir);
  EXPECT_EQ(pdf.ExitCode, 0) << pdf.Stderr;
  EXPECT_TRUE(pdf.Stdout.starts_with("%PDF-")) << pdf.Stdout.substr(0, 20);
}

// What cannot be written to standard output is a failure, with the system's reason; a
// closed standard output lends its number to no file that the command opens.
TEST(Tool, FailsWhenItsOutputCannotBeWritten) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/all.zy", EveryGlyph);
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
  RunResult run = Shell("zylk3tool to-text all.zy -o all.txt >&-", dir);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(ReadFile(dir + "/all.txt"), Tool({"to-text", "all.zy"}, dir).Stdout);
}

TEST(Tool, NeverWritesOverItsInputAndReadsOnlyWhatEnds) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/doc.zy", EveryGlyph);
  WriteFile(dir + "/doc.txt", "аб\n");
  fs::create_hard_link(dir + "/doc.zy", dir + "/hard.zy");
  fs::create_symlink("doc.zy", dir + "/soft.zy");
  WriteFile(dir + "/big.zy", "");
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
    EXPECT_NE(run.Stderr.find(c.message), std::string::npos) << c.args[1] << ": " << run.Stderr;
  }
  EXPECT_EQ(ReadFile(dir + "/doc.zy"), EveryGlyph);
  EXPECT_EQ(ReadFile(dir + "/doc.txt"), "аб\n");
  EXPECT_FALSE(fs::exists(dir + "/big.pdf"));

  // A pipe is read to its end, and refused once it passes the bound.
  RunResult piped = Shell("cat doc.zy | zylk3tool to-text - -o -", dir);
  EXPECT_EQ(piped.ExitCode, 0) << piped.Stderr;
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
  for (const char* name : {"doc.png", "doc.pdf", "doc-1.png"}) WriteFile(disk + "/" + name, old);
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
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 4);
  umount2(disk.c_str(), MNT_DETACH);
}

// Memory that runs out is a failure with a message, never an abort. The sanitizers
// reserve more address space than any limit that would show it.
TEST(Tool, RunningOutOfMemoryIsAFailureWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer takes no limit on the address space";
#endif
  std::string dir = ScratchDir();
  WriteFile(dir + "/big.txt", std::string(60 << 20, 'a'));
  RunResult run = Shell("prlimit --as=$((60 << 20)) zylk3tool from-text big.txt -o big.zy", dir);
  fs::remove(dir + "/big.txt");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stderr, "zylk3tool: from-text: out of memory\n");
  EXPECT_FALSE(fs::exists(dir + "/big.zy"));
}

TEST(ToolPreview, StopsAtItsPageLimit) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/feeds.prn", std::string(100000, '\f'));
  RunResult run =
      Tool({"preview", "feeds.prn", "-o", "p.png", "--max-pages=3", "--paper", "letter"}, dir);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Stderr,
            "zylk3tool: feeds.prn: warning: stopped after 3 pages, the limit; the rest of the "
            "stream was passed over (--max-pages N allows more)\n");
  EXPECT_TRUE(fs::exists(dir + "/p-3.png"));
  EXPECT_FALSE(fs::exists(dir + "/p-4.png"));
  // The default is a thousand.
  run = Tool({"preview", "feeds.prn", "-o", "p.pdf", "--paper", "letter"}, dir);
  EXPECT_NE(run.Stderr.find("stopped after 1000 pages"), std::string::npos) << run.Stderr;
  EXPECT_NE(ReadFile(dir + "/p.pdf").find("/Count 1000"), std::string::npos);
}

TEST(Tool, EveryCommandExplainsItself) {
  for (std::string command : {"to-text", "from-text", "print", "render", "preview"}) {
    RunResult run = Tool({command, "--help"});
    EXPECT_EQ(run.ExitCode, 0) << command;
    EXPECT_TRUE(run.Stdout.starts_with("usage: zylk3tool " + command + " ")) << run.Stdout;
    EXPECT_NE(Tool({"--help"}).Stdout.find("zylk3tool " + command + " "), std::string::npos);
  }
}

// The bytes that F6 sends for the lines: 13 margin spaces, the glyph commands, CR LF,
// and six more line ends after every 60th line.
std::string PrintedLines(const std::vector<std::vector<int>>& lines, const GlyphFontRecords& font) {
  std::string bytes;
  for (std::size_t n = 1; n <= lines.size(); ++n) {
    bytes += std::string(13, ' ');
    for (int g : lines[n - 1]) {
      bytes += "\x1bL\x0c\x00"s;
      for (int c = 2; c <= 13; ++c)
        bytes += static_cast<char>(font[g][static_cast<std::size_t>(c)]);
    }
    bytes += "\r\n";
    if (n % 60 == 0)
      for (int i = 0; i < 6; ++i) bytes += "\r\n";
  }
  return bytes;
}

// 61 lines, line n showing glyph n % 96 + 1 in column n % 48 + 1 and then the cursor
// mark; spaces before them.
std::vector<std::vector<int>> SixtyOneLines() {
  std::vector<std::vector<int>> lines;
  for (int n = 1; n <= 61; ++n) {
    std::vector<int> line(static_cast<std::size_t>(n % 48 + 1), 77);
    line.back() = n % 96 + 1;
    line.push_back(CursorGlyph);
    lines.push_back(line);
  }
  return lines;
}

TEST(ToolPrint, SendsWhatF6Sends) {
  std::string dir = ScratchDir();
  auto lines = SixtyOneLines();
  WriteFile(dir + "/doc.zy", DocumentOf(lines));
  WriteFile(dir + "/empty.zy", "ZYLK3\r\n");
  RunResult run = Tool({"print", dir + "/doc.zy"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_TRUE(run.Stdout == PrintedLines(lines, BuiltFont()));
  EXPECT_EQ(Tool({"print", dir + "/doc.zy", "-o", dir + "/doc.prn"}).ExitCode, 0);
  EXPECT_TRUE(ReadFile(dir + "/doc.prn") == run.Stdout);
  // A file of the magic line alone is a new document: one empty line.
  EXPECT_EQ(Tool({"print", dir + "/empty.zy"}).Stdout, std::string(13, ' ') + "\r\n");
}

TEST(ToolPrint, FindsTheFontBesideItselfAndNowhereElse) {
  std::string alone = ScratchDir(), beside = ScratchDir(), elsewhere = ScratchDir(),
              links = ScratchDir();
  fs::copy_file(ZYLK3TOOL_BINARY, alone + "/zylk3tool");
  fs::copy_file(ZYLK3TOOL_BINARY, beside + "/zylk3tool");
  fs::copy_file(BuildDir() + "/zylk3.typ", beside + "/zylk3.typ");
  fs::create_symlink(beside + "/zylk3tool", links + "/zylk3tool");  // ~/bin/zylk3tool
  fs::create_symlink(alone + "/zylk3tool", links + "/lonely");
  WriteFile(elsewhere + "/doc.zy", EveryGlyph);
  WriteFile(elsewhere + "/zylk3.typ", ReadFile(BuildDir() + "/zylk3.typ"));
  std::string doc = elsewhere + "/doc.zy";
  struct Case {
    std::string program, path;  // a program named without a slash is started by its name
    int exitCode;
  } cases[] = {
      {beside + "/zylk3tool", "/usr/bin:/bin", 0},      // by a path
      {"zylk3tool", beside + ":/usr/bin", 0},           // along PATH
      {links + "/zylk3tool", "/usr/bin:/bin", 0},       // through a link
      {"zylk3tool", links + ":/usr/bin", 0},            // through a link along PATH
      {alone + "/zylk3tool", beside + ":/usr/bin", 1},  // no font beside this copy
      {"lonely", links + ":/usr/bin", 1},               // nor beside the copy a link leads to
  };
  for (const Case& c : cases) {
    RunResult run = RunProgram({.Env = {{"PATH", c.path}},
                                .Directory = elsewhere,
                                .Program = "/bin/sh",
                                .Args = {"-c", "exec " + c.program + " print " + doc}});
    EXPECT_EQ(run.ExitCode, c.exitCode) << c.program << " along " << c.path << ": " << run.Stderr;
    if (c.exitCode == 0) {
      EXPECT_EQ(run.Stdout.size(), 13 + 49 * 16 + 2 + 13 + 47 * 16 + 2 + 13 + 2u);
    } else {
      EXPECT_NE(run.Stderr.find("zylk3.typ"), std::string::npos) << run.Stderr;
    }
  }
}

TEST(ToolRender, DrawsEveryLineAsTheVgaScreenDoes) {
  std::string dir = ScratchDir();
  std::vector<std::vector<int>> lines{{1, 2, 77, 96}, {}, Glyphs(31, 79)};
  WriteFile(dir + "/doc.zy", DocumentOf(lines));
  GlyphFontRecords font = BuiltFont();
  // A 640x200 pixel on a 4:3 monitor is 2.4 times as tall as it is wide.
  struct Case {
    std::vector<std::string> options;
    int wide, tall;
  } cases[] = {{{}, 1, 2}, {{"--scale", "2"}, 2, 5}, {{"--scale", "3", "--square-pixels"}, 3, 3}};
  for (const Case& c : cases) {
    std::string png = dir + "/doc" + std::to_string(c.wide) + ".png";
    std::vector<std::string> args{"render", dir + "/doc.zy", "-o", png};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult run = Tool(args);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    Picture picture = ReadPng(png);
    ASSERT_EQ(picture.Width, 640 * c.wide);
    ASSERT_EQ(picture.Height, 3 * 9 * c.tall);
    int wrong = 0;
    for (int y = 0; y < 27; ++y)
      for (int x = 0; x < 640; ++x) {
        // The glyph of column k (from 0) has its column byte c (2..13) at x = 13 k + c,
        // and bit 8 - v of it at y = 9 (line - 1) + v (v = 1..8).
        std::size_t line = static_cast<std::size_t>(y / 9),
                    column = static_cast<std::size_t>((x - 2) / 13);
        int byte = (x - 2) % 13 + 2, v = y % 9;
        std::uint32_t expected = 0;
        if (x >= 2 && column < lines[line].size() && byte <= 13 && v >= 1) {
          int g = lines[line][column];
          if ((font[g][static_cast<std::size_t>(byte)] >> (8 - v)) & 1)
            expected = g == CursorGlyph ? 0xFF5555 : 0x55FFFF;
        }
        // Both corners of the pixel's block.
        if (picture.At(x * c.wide, y * c.tall) != expected) ++wrong;
        if (picture.At(x * c.wide + c.wide - 1, y * c.tall + c.tall - 1) != expected) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.wide << " by " << c.tall;
  }
}

struct Thumbnail {
  RunResult Run;
  std::string Png;  // read back through the descriptor held open while it ran
};

// The thumbnailer's Exec line as the desktop runs it: split at spaces, its fields
// filled. As tumbler does, the output file is made and held open first, and the
// picture is read back through that descriptor.
Thumbnail Thumbnailer(const std::string& size, const std::string& input,
                      const std::string& output) {
  std::string entry = ReadFile(THUMBNAILER_ENTRY);
  std::size_t exec = entry.find("\nExec=") + 6;
  std::string line = entry.substr(exec, entry.find('\n', exec) - exec);
  std::vector<std::string> words;
  for (std::size_t start = 0; start <= line.size();) {
    std::size_t end = std::min(line.find(' ', start), line.size());
    std::string word = line.substr(start, end - start);
    if (word == "%s") word = size;
    if (word == "%i") word = input;
    if (word == "%o") word = output;
    if (word == "@ZYLK3_TOOL_EXEC@") word = BuildDir() + "/zylk3tool";
    words.push_back(word);
    start = end + 1;
  }
  int held = ::open(output.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  EXPECT_GE(held, 0) << output;
  Thumbnail made{RunProgram({.Program = words[0], .Args = {words.begin() + 1, words.end()}}), ""};
  char buffer[4096];
  for (ssize_t n;
       (n = ::pread(held, buffer, sizeof buffer, static_cast<off_t>(made.Png.size()))) > 0;)
    made.Png.append(buffer, static_cast<std::size_t>(n));
  ::close(held);
  return made;
}

// The picture inside its page edge, and the edge itself.
Picture Inside(const Picture& framed) {
  Picture inside{framed.Width - 2, framed.Height - 2, {}};
  for (int y = 1; y <= inside.Height; ++y)
    for (int x = 1; x <= inside.Width; ++x) inside.Pixels.push_back(framed.At(x, y));
  return inside;
}
std::vector<std::uint32_t> Edge(const Picture& framed) {
  std::vector<std::uint32_t> edge;
  for (int y = 0; y < framed.Height; ++y)
    for (int x = 0; x < framed.Width; ++x)
      if (x == 0 || y == 0 || x == framed.Width - 1 || y == framed.Height - 1)
        edge.push_back(framed.At(x, y));
  return edge;
}

TEST(ToolRender, ThumbnailerDrawsTheFirstPageSmall) {
  std::string dir = ScratchDir();
  // Forty lines, every other one full and the rest empty; a page shows 32 of them.
  std::vector<std::vector<int>> lines;
  for (int n = 1; n <= 40; ++n) lines.push_back(n % 2 ? Glyphs(n, n + 48) : std::vector<int>{});
  WriteFile(dir + "/forty.zy", DocumentOf(lines));
  WriteFile(dir + "/page.zy", DocumentOf({lines.begin(), lines.begin() + 32}));
  WriteFile(dir + "/empty.zy", "ZYLK3\r\n");
  GlyphFontRecords font = BuiltFont();
  double ink = 0;  // screen pixels
  for (std::size_t n = 0; n < 32; ++n)
    for (int g : lines[n])
      for (int c = 2; c <= 13; ++c) ink += std::popcount(font[g][static_cast<std::size_t>(c)]);

  // A page of 640 by 32 lines of 9 rows, each row 2.4 times as tall as a pixel is wide.
  struct Case {
    std::string size;
    int width, height;
  } cases[] = {{"128", 119, 128}, {"256", 237, 256}};
  for (const Case& c : cases) {
    std::string png = dir + "/forty-" + c.size + ".png";
    Thumbnail made = Thumbnailer(c.size, dir + "/forty.zy", png);
    ASSERT_EQ(made.Run.ExitCode, 0) << made.Run.Stderr;
    Picture framed = DecodePng(made.Png);
    ASSERT_EQ(framed.Width, c.width);
    ASSERT_EQ(framed.Height, c.height);
    EXPECT_EQ(Edge(framed),
              std::vector<std::uint32_t>(Edge(framed).size(), 0x010101u * PageEdgeGrey));
    // Each pixel as grey as the ink beneath it: black ink on white, all of it counted.
    Picture picture = Inside(framed);
    double darkness = 0;
    for (std::uint32_t pixel : picture.Pixels) {
      ASSERT_TRUE(pixel % 0x010101 == 0) << std::hex << pixel << " is not grey";
      darkness += (255 - (pixel & 0xFF)) / 255.0;
    }
    double shrink = 640.0 * 32 * 9 / (c.width * c.height);
    EXPECT_NEAR(darkness * shrink, ink, ink * 0.04);
    // Line n's band of the picture: ink across the full lines, white in the empty ones.
    for (int n = 1; n <= 32; ++n) {
      int top = c.height * 9 * (n - 1) / 288, bottom = c.height * 9 * n / 288;
      std::uint32_t darkest = 0xFF;
      // Inside the edge, one row up: the band's rows but its first and last.
      for (int y = top; y < bottom - 2; ++y)
        for (int x = 0; x < picture.Width; ++x)
          darkest = std::min(darkest, picture.At(x, y) & 0xFF);
      if (n % 2) {
        EXPECT_LT(darkest, 0x80u) << "line " << n << " at " << c.size;
      } else {
        EXPECT_EQ(darkest, 0xFFu) << "line " << n << " at " << c.size;
      }
    }
  }
  Thumbnail page = Thumbnailer("128", dir + "/page.zy", dir + "/page.png");
  ASSERT_EQ(page.Run.ExitCode, 0);
  EXPECT_TRUE(page.Png == ReadFile(dir + "/forty-128.png")) << "lines past the page are not drawn";
  Thumbnail blank = Thumbnailer("128", dir + "/empty.zy", dir + "/empty.png");
  ASSERT_EQ(blank.Run.ExitCode, 0);
  Picture empty = DecodePng(blank.Png);
  EXPECT_EQ(empty.Height, 128) << "an empty document is a whole blank page";
  EXPECT_EQ(Edge(empty), std::vector<std::uint32_t>(Edge(empty).size(), 0x010101u * PageEdgeGrey));
  Picture paper = Inside(empty);
  EXPECT_EQ(std::count(paper.Pixels.begin(), paper.Pixels.end(), 0xFFFFFFu),
            static_cast<long>(paper.Pixels.size()));

  for (const auto& [words, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--thumbnail", "8"}, "--thumbnail takes a whole number from 16 to 1024, not 8"},
           {{"--thumbnail", "128", "--scale", "2"}, "no --scale or --square-pixels"},
       }) {
    std::vector<std::string> args{"render", dir + "/page.zy", "-o", dir + "/x.png"};
    args.insert(args.end(), words.begin(), words.end());
    RunResult run = Tool(args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Stderr.find(message), std::string::npos) << run.Stderr;
  }
}

// 5 mm at 360 pixels an inch.
constexpr int MarginPixels = 71;

// A preview page: ink that lies on the form's top edge moves down by whole rows until
// its top row is row 15 of the sheet, 5.3 mm down (5 mm is 14.2 rows of 1/72 inch).
struct Sheet {
  Picture Page;
  int Shift;  // rows
};
Sheet SheetOf(const std::string& png, int inkTop) {
  return {ReadPng(png), 15 - inkTop};
}

// The top pin that any of the glyphs fires.
int TopPin(const GlyphFontRecords& font, const std::vector<int>& glyphs) {
  int top = 8;
  for (int g : glyphs)
    for (int c = 2; c <= 13; ++c)
      for (int pin = 0; pin < top; ++pin)
        if ((font[g][static_cast<std::size_t>(c)] << pin) & 0x80) top = pin;
  return top;
}

// The pixel of printer dot (x, y) in a preview PNG: 360 pixels an inch.
bool Inked(const Sheet& sheet, int x, int y) {
  std::uint32_t pixel = sheet.Page.At(3 * x + 1, 5 * (y + sheet.Shift) + 2);
  EXPECT_TRUE(pixel == 0 || pixel == 0xFFFFFF) << x << "," << y;
  return pixel == 0;
}

// The inked pixels closer than 5 mm to an edge of the sheet.
int InkInMargins(const Picture& page, int margin = MarginPixels) {
  int inked = 0;
  for (int y = 0; y < page.Height; ++y)
    for (int x = 0; x < page.Width; ++x)
      if ((x < margin || y < margin || x >= page.Width - margin || y >= page.Height - margin) &&
          page.At(x, y) != 0xFFFFFF)
        ++inked;
  return inked;
}

// How many of the glyph's 96 dots differ from the page at the head position (x, y).
int GlyphMisses(const Sheet& page, const GlyphRecord& record, int x, int y) {
  int misses = 0;
  for (int c = 0; c < 12; ++c)
    for (int pin = 0; pin < 8; ++pin)
      if (Inked(page, x + c, y + pin) !=
          (((record[static_cast<std::size_t>(c + 2)] << pin) & 0x80) != 0))
        ++misses;
  return misses;
}

TEST(ToolPreview, PlacesEveryDotWhereThePrintedStreamSays) {
  std::string dir = ScratchDir();
  auto lines = SixtyOneLines();
  WriteFile(dir + "/doc.zy", DocumentOf(lines));
  ASSERT_EQ(Tool({"print", dir + "/doc.zy", "-o", dir + "/doc.prn"}).ExitCode, 0);
  RunResult run = Tool({"preview", dir + "/doc.prn", "-o", dir + "/page.png", "--paper", "letter"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "") << "the editor's stream holds nothing the preview skips";
  EXPECT_FALSE(fs::exists(dir + "/page-3.png"));

  GlyphFontRecords font = BuiltFont();
  // Lines 1 to 60 and the six empty lines fill the first 11-inch page; line 61 starts
  // the second at its top.
  for (int p = 1; p <= 2; ++p) {
    const auto& first = lines[p == 1 ? 0 : 60];
    Sheet page = SheetOf(dir + "/page-" + std::to_string(p) + ".png", TopPin(font, first));
    ASSERT_EQ(page.Page.Width, 3060);
    ASSERT_EQ(page.Page.Height, 3960);
    for (int n : p == 1 ? std::vector<int>{1, 2, 30, 60} : std::vector<int>{61}) {
      int printed = n - 1 + 6 * ((n - 1) / 60);  // six empty lines after every 60th
      int y = printed % 66 * 12;
      const auto& line = lines[static_cast<std::size_t>(n - 1)];
      for (std::size_t i = 0; i < line.size(); ++i)
        EXPECT_EQ(GlyphMisses(page, font[line[i]], 13 * 12 + static_cast<int>(i) * 12, y), 0)
            << "line " << n << " column " << i + 1;
      EXPECT_FALSE(Inked(page, 13 * 12 - 1, y + 7)) << "the margin is blank";
    }
    EXPECT_EQ(InkInMargins(page.Page), 0);
  }

  ASSERT_EQ(Tool({"preview", dir + "/doc.prn", "-o", dir + "/doc.pdf", "--paper", "a4"}).ExitCode,
            0);
  std::string pdf = ReadFile(dir + "/doc.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF-"));
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  EXPECT_NE(pdf.find("595.27"), std::string::npos) << "A4 is 595.28 points wide";
}

TEST(ToolPreview, PrintsTheKeyboardChartOfF9) {
  State = {};
  State.GlyphFont = BuiltFont();
  BuildLayoutTables();
  std::vector<std::uint8_t> chart;
  State.PrinterStream = PrinterDevice(chart);
  PrintKeyboardChart();
  std::string dir = ScratchDir();
  WriteFile(dir + "/chart.prn", std::string(chart.begin(), chart.end()));
  RunResult run = Tool({"preview", dir + "/chart.prn", "-o", dir + "/chart.png", "--paper", "a4"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  Sheet page = SheetOf(dir + "/chart-1.png", 0);
  ASSERT_EQ(page.Page.Width, 2976);  // 210 mm at 360 pixels an inch
  // The title in the draft font from the 16th character on, its "C" first.
  const BitmapRows& c = BitmapGlyph('C');
  for (int row = 0; row < 8; ++row)
    for (int dot = 0; dot < 8; ++dot)
      EXPECT_EQ(Inked(page, 15 * 12 + 2 + dot, row),
                (c[static_cast<std::size_t>(row)] << dot & 0x80) != 0);
  // Chart row 3 (line 3): 18 margin spaces, two spaces' glyphs, then "~" and "!".
  EXPECT_EQ(GlyphMisses(page, State.GlyphFont[State.KeyToGlyph['~']], 20 * 12, 24), 0);
  EXPECT_EQ(GlyphMisses(page, State.GlyphFont[State.KeyToGlyph['!']], 22 * 12, 24), 0);
  // The last chart row, line 13, ends in the backslash's glyph in its 29th column.
  EXPECT_EQ(GlyphMisses(page, State.GlyphFont[State.KeyToGlyph['\\']], 46 * 12, 12 * 12), 0);
}

TEST(ToolPreview, WarnsOnceOfWhatItSkips) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/job.txt", "\x1b@Hello\x07\r\n\x1b\x45World\f");
  RunResult run = Tool({"preview", dir + "/job.txt", "-o", dir + "/job.png", "--paper", "letter"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Stderr,
            "zylk3tool: " + dir +
                "/job.txt: warning: 3 printer codes that the preview does not know were skipped\n");
  EXPECT_TRUE(fs::exists(dir + "/job-1.png"));
  EXPECT_FALSE(fs::exists(dir + "/job-2.png"));
}

TEST(ToolPreview, MovesInkOffTheEdgesAndScalesOnlyWhatCannotFit) {
  std::string dir = ScratchDir();
  auto image = [](int columns, char pins) {
    return "\x1bL"s + static_cast<char>(columns & 0xFF) + static_cast<char>(columns >> 8) +
           std::string(static_cast<std::size_t>(columns), pins);
  };
  // A dot at the very left of the top line and one low on the form; on the next sheet a
  // dot on the foot row: moved in by whole dots, at their size. Then ink as wide and
  // tall as the whole form: scaled down.
  WriteFile(dir + "/edges.prn", image(1, '\x80') + std::string(62, '\n') + image(1, '\x01') + "\f" +
                                    std::string(65, '\n') + image(1, '\x01'));
  WriteFile(dir + "/wide.prn", image(1020, '\x80') + std::string(65, '\n') + image(1020, '\x01'));
  RunResult moved = Tool({"preview", "edges.prn", "-o", "edges.png", "--paper", "letter"}, dir);
  ASSERT_EQ(moved.ExitCode, 0);
  EXPECT_EQ(moved.Stderr, "") << "ink only moved is not told";
  // Scaled ink is told once for the whole stream (here its two pages).
  WriteFile(dir + "/wide.prn", ReadFile(dir + "/wide.prn") + "\f" + ReadFile(dir + "/wide.prn"));
  RunResult scaled = Tool({"preview", "wide.prn", "-o", "wide.png", "--paper", "letter"}, dir);
  ASSERT_EQ(scaled.ExitCode, 0);
  EXPECT_EQ(scaled.Stderr,
            "zylk3tool: wide.prn: warning: the ink of 2 of 2 pages is larger than what the sheet "
            "prints (5 mm in from its edges) and was made smaller to fit\n");

  // 5 mm is 23.6 columns and 14.2 rows: a dot on the left edge lands on column 24, one
  // on the top row 15 rows down; the foot row 787 moves up 11 rows, to 5.1 mm from the
  // bottom. A dot's middle pixel is at (3x + 1, 5y + 2).
  auto black = [](const Picture& page, int x, int y) { return page.At(x, y) == 0; };
  Picture edges = ReadPng(dir + "/edges-1.png");
  EXPECT_EQ(InkInMargins(edges), 0);
  EXPECT_TRUE(black(edges, 3 * 24 + 1, 5 * 15 + 2));
  EXPECT_FALSE(black(edges, 3 * 23 + 1, 5 * 15 + 2));
  EXPECT_TRUE(black(edges, 3 * 24 + 1, 5 * (62 * 12 + 7 + 15) + 2)) << "the same move";
  Picture foot = ReadPng(dir + "/edges-2.png");
  EXPECT_EQ(InkInMargins(foot), 0);
  EXPECT_TRUE(black(foot, 3 * 24 + 1, 5 * (787 - 11) + 2));
  EXPECT_FALSE(black(foot, 3 * 24 + 1, 5 * (787 - 10) + 2));

  Picture wide = ReadPng(dir + "/wide-1.png");
  EXPECT_EQ(InkInMargins(wide), 0);
  // Scaled to the 7.7 inches of width left: the ink runs from margin to margin.
  int row = -1;
  for (int y = 0; y < wide.Height && row < 0; ++y)
    if (black(wide, wide.Width / 2, y)) row = y;
  ASSERT_GT(row, 0);
  EXPECT_TRUE(black(wide, MarginPixels + 2, row + 1));
  EXPECT_TRUE(black(wide, wide.Width - MarginPixels - 3, row + 1));
}

constexpr int Letter = 3060, A4 = 2976;  // the sheet's width at 360 pixels an inch

// Without a paper named, the sheet is the printer's, else the system's, else the
// locale's, else Letter. No print system answers here (the one that does is the
// desktop's printing test's).
TEST(ToolPreview, FindsThePaperAsPrintDialogsDo) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/dot.prn", "\x1bL\x01\x00\x80");
  WriteFile(dir + "/a4", "# the system's paper\n  a4\n");
  WriteFile(dir + "/letter", "Letter\n");
  RunResult made = RunProgram({.Program = "/usr/bin/localedef",
                               .Args = {"-i", "ru_RU", "-f", "UTF-8", dir + "/ru_RU.UTF-8"}});
  ASSERT_EQ(made.ExitCode, 0) << made.Stderr;
  struct Case {
    std::map<std::string, std::string> env;
    int width;
  } cases[] = {
      {{}, Letter},
      {{{"PAPERSIZE", "A4"}}, A4},
      {{{"PAPERCONF", dir + "/a4"}}, A4},
      {{{"PAPERCONF", dir + "/letter"}, {"LC_PAPER", "ru_RU.UTF-8"}}, Letter},
      {{{"LC_PAPER", "ru_RU.UTF-8"}}, A4},
      {{{"LANG", "ru_RU.UTF-8"}}, A4},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_PAPER", "C.UTF-8"}}, Letter},
  };
  for (Case& c : cases) {
    c.env.emplace("CUPS_SERVER", dir + "/no-cups.sock");
    c.env.emplace("PAPERCONF", dir + "/no-papersize");
    if (c.env.contains("LC_PAPER") || c.env.contains("LANG")) {
      c.env.emplace("LOCPATH", dir);
      // glibc keeps the search path it makes of LOCPATH when it loads a locale from there.
      c.env.emplace("ASAN_OPTIONS", "detect_leaks=0");
    }
    RunResult run = Tool({"preview", "dot.prn", "-o", "sheet.png"}, dir, c.env);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::string said;
    for (const auto& [name, value] : c.env) said += name + "=" + value + " ";
    EXPECT_EQ(ReadPng(dir + "/sheet-1.png").Width, c.width) << said;
  }
}

// A print system's socket that takes each connection and then never answers, or
// answers a byte every half second.
class StalledPrintSystem {
 public:
  StalledPrintSystem(const std::string& path, bool trickles) {
    listening_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listening_, 8), 0);
    serving_ = std::thread([this, trickles] {
      while (!stop_) {
        pollfd waiting{listening_, POLLIN, 0};
        if (poll(&waiting, 1, 500) > 0) {
          int client = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
          if (client >= 0) clients_.push_back(client);
        }
        if (trickles)
          for (int client : clients_) send(client, "H", 1, MSG_NOSIGNAL);
      }
    });
  }
  ~StalledPrintSystem() {
    stop_ = true;
    serving_.join();
    for (int client : clients_) close(client);
    close(listening_);
  }

 private:
  int listening_ = -1;
  std::vector<int> clients_;
  std::atomic<bool> stop_{false};
  std::thread serving_;
};

// However the print system and the paper files stall, the paper is decided at once (the
// print system is given 2 seconds), and one warning says what failed and what decided.
TEST(ToolPreview, ThePaperIsFoundInTimeWhateverItsSourcesDo) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/dot.prn", "\x1bL\x01\x00\x80"s);
  WriteFile(dir + "/a4", "a4\n");
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  StalledPrintSystem silent(dir + "/silent.sock", false), trickling(dir + "/trickling.sock", true);
  const std::string late = "zylk3tool: warning: the print system did not answer within 2 seconds";
  struct Case {
    std::map<std::string, std::string> env;
    int width;
    std::string warning;
  } cases[] = {
      {{{"PAPERCONF", "/dev/zero"}},
       Letter,
       "zylk3tool: warning: PAPERCONF (/dev/zero) is not a regular file; the paper is Letter, "
       "as nothing else names one\n"},
      {{{"PAPERCONF", dir + "/fifo"}},
       Letter,
       "zylk3tool: warning: PAPERCONF (" + dir +
           "/fifo) is not a regular file; the paper is Letter, as nothing else names one\n"},
      {{{"CUPS_SERVER", dir + "/silent.sock"}, {"PAPERSIZE", "a4"}},
       A4,
       late + "; the paper is A4, as PAPERSIZE says\n"},
      {{{"CUPS_SERVER", dir + "/trickling.sock"}, {"PAPERCONF", dir + "/a4"}},
       A4,
       late + "; the paper is A4, as PAPERCONF (" + dir + "/a4) says\n"},
  };
  for (Case& c : cases) {
    c.env.emplace("CUPS_SERVER", dir + "/no-cups.sock");
    RunningProgram running = StartProgram({.Env = c.env,
                                           .Directory = dir,
                                           .Program = ZYLK3TOOL_BINARY,
                                           .Args = {"preview", "dot.prn", "-o", "sheet.png"}});
    RunResult run = FinishProgram(running, std::chrono::seconds(3));
    EXPECT_EQ(run.ExitCode, 0) << c.warning;
    EXPECT_EQ(run.Stderr, c.warning);
    EXPECT_EQ(ReadPng(dir + "/sheet-1.png").Width, c.width) << c.warning;
    fs::remove(dir + "/sheet-1.png");
  }
}

// A PDF page drawn in grey at 360 pixels an inch, 0 black to 255 white.
struct GreyPage {
  int Width = 0, Height = 0;
  std::string Pixels;
  int At(int x, int y) const {
    return static_cast<unsigned char>(Pixels[static_cast<std::size_t>(y * Width + x)]);
  }
};
GreyPage RasterisedPdf(const std::string& pdf, const std::string& dir) {
  RunProgram({.Directory = dir,
              .Program = "/usr/bin/pdftoppm",
              .Args = {"-r", "360", "-gray", "-f", "1", "-l", "1", pdf, dir + "/sheet"}});
  std::string pgm = ReadFile(dir + "/sheet-1.pgm");
  GreyPage page;
  std::size_t header = 0;
  for (int field = 0; field < 4; ++field) {  // P5, width, height, maximum
    std::size_t end = pgm.find_first_of(" \n", header);
    if (field == 1) page.Width = std::stoi(pgm.substr(header, end - header));
    if (field == 2) page.Height = std::stoi(pgm.substr(header, end - header));
    header = end + 1;
  }
  page.Pixels = pgm.substr(header);
  return page;
}

TEST(ToolPreview, TheEditorPrintsThroughItToAPdf) {
  std::string dir = ScratchDir();
  RunOptions options{.Env = {{"ZYLK3_VIDEO", "headless"},
                             {"ZYLK3_ADAPTER", "vga"},
                             {"PATH", BuildDir() + ":/usr/bin:/bin"},
                             {"ZYLK3_PRINTER", "|"s + ZYLK3TOOL_BINARY +
                                                   " preview - -o - --paper letter > printed.pdf"},
                             {"ZYLK3_KEYS", "n{Enter}Da{F6}{Esc}y"}},
                     .Directory = dir};
  RunResult run = RunProgram(options);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  GreyPage page = RasterisedPdf(dir + "/printed.pdf", dir);
  ASSERT_EQ(page.Width, 3060);
  ASSERT_EQ(page.Height, 3960);
  // The glyphs of D and a after the 13 margin spaces; their top row lands 15 rows in.
  GlyphFontRecords font = BuiltFont();
  State = {};
  BuildLayoutTables();
  std::vector<int> glyphs{State.KeyToGlyph['D'], State.KeyToGlyph['a']};
  int shift = 15 - TopPin(font, glyphs), misses = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    for (int c = 0; c < 12; ++c)
      for (int pin = 0; pin < 8; ++pin) {
        bool dot = ((font[glyphs[i]][static_cast<std::size_t>(c + 2)] << pin) & 0x80) != 0;
        int x = 13 * 12 + static_cast<int>(i) * 12 + c;
        int grey = page.At(3 * x + 1, 5 * (pin + shift) + 2);
        if (dot ? grey > 64 : grey < 192) ++misses;
      }
  EXPECT_EQ(misses, 0);
  int inMargins = 0;
  for (int y = 0; y < page.Height; ++y)
    for (int x = 0; x < page.Width; ++x)
      if ((x < MarginPixels || y < MarginPixels || x >= page.Width - MarginPixels ||
           y >= page.Height - MarginPixels) &&
          page.At(x, y) < 250)
        ++inMargins;
  EXPECT_EQ(inMargins, 0);
}

}  // namespace
