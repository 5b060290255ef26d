// The damaged documents of tests/fixtures/damaged, each with what check says of it and
// what to-text --salvage gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace {

// Runs in the fixture folder itself, so tests pass bare file names and the expected messages carry
// no directory before them.
RunResult Tool(std::vector<std::string> args) {
  return RunProgram(
      {.Directory = FixtureDir() + "/damaged", .Program = ZYLK3TOOL_BINARY, .Args = args});
}

std::string Repeated(const std::string& text, std::size_t times) {
  std::string all;
  for (std::size_t i = 0; i < times; ++i) all += text;
  return all;
}

// Tail shared by the check faults and the salvage notes; the caller puts the place and the byte
// before it and the line end, or what was done with the byte, after it.
const std::string NoGlyph = " stands for no glyph (a document holds 33 to 128)";
// Begins with the colon that follows the file's name and has no line end, so that entries can add
// "\n" and further faults.
const std::string NotMagic = ":1:1: not a document file: its first line is not ZYLK3";
// Line 3 of sound.zy: 49 characters, the last a space.
const std::string Mama = "Мама мыла раму, 1990 (г.) Мама мыла раму, 1990 ( ";

// One fixture with both of its expected outputs. The start of check also classifies it: ": ok"
// makes the document a sound one, from which both table tests derive the exit code they expect. A
// new entry therefore needs no separate flag, but its check text must hold to that form.
struct Damaged {
  std::string file;
  std::string check;  // standard output of check, the file's name left out
  std::string text;   // standard output of to-text --salvage
};

// Sound documents first, then each kind of damage alone, then together.
const Damaged Fixtures[] = {
    {"sound.zy", ": ok (3 lines)\n", "Аа Бб\n\n" + Mama + "\n"},
    {"magic-only.zy", ": ok (0 lines)\n", ""},
    {"no-last-end.zy", ": ok (2 lines)\n", "Аа\nБб\n"},
    {"cr-only.zy", ": ok (2 lines)\n", "Аа\nБб\n"},
    {"eof-mark.zy", ": ok (1 line)\n", "Аа\n"},
    {"empty.zy", NotMagic + "\n", ""},
    {"not-document.zy", NotMagic + "\n", "ц5##5(\nАа\n"},
    {"stray-bytes.zy",
     ":2:2: byte 5" + NoGlyph + "\n:3:1: byte 224" + NoGlyph + "\n:3:2: byte 160" + NoGlyph + "\n",
     "А\uFFFDа\n\uFFFD\uFFFD\n"},
    {"long-line.zy", ":2:50: 11 characters past column 49, which the editor does not show\n",
     "Иван Иванович Иванов, 12 (3) Иван Иванович Иванов, 12 (3) Ив\nБб\n"},
    {"many-lines.zy",
     ":302:1: more than 300 document lines (302 in all), which the editor refuses\n",
     Repeated("Я\n", 302)},
    {"lf-ends.zy", ":1:6: lines end in LF, not CR LF (4 lines)\n", "Аа\n\nБб\n"},
    {"after-eof.zy",
     ":3:1: 4 bytes after the end-of-file mark (Ctrl-Z), which the editor does not read\n",
     "Аа\nБб\n"},
    {"text-file.zy",
     NotMagic + "\n:1:5: byte 32" + NoGlyph + "\n:1:10: lines end in LF, not CR LF\n",
     "т51(\uFFFDЪ9(е\n"},
    {"many-lf-lines.zy",
     ":1:6: lines end in LF, not CR LF (302 lines)\n"
     ":302:1: more than 300 document lines (301 in all), which the editor refuses\n",
     Repeated("Ю\n", 301)},
    {"many-faults.zy",
     ":2:1: byte 1" + NoGlyph + "\n:2:2: byte 1" + NoGlyph + "\n:2:3: byte 1" + NoGlyph +
         "\n:2:4: byte 1" + NoGlyph + "\n:2:5: byte 1" + NoGlyph + "\n:2:6: byte 1" + NoGlyph +
         "\n:2:7: byte 1" + NoGlyph + "\n:2:8: byte 1" + NoGlyph + "\n:2:9: byte 1" + NoGlyph +
         "\n:2:10: byte 1" + NoGlyph + "\n: 2 more bytes that stand for no glyph\n",
     Repeated("\uFFFD", 12) + "\n"},
    {"combined.zy",
     ":1:6: lines end in LF, not CR LF (4 lines)\n:2:3: byte 0" + NoGlyph +
         "\n:2:50: 6 characters past column 49, which the editor does not show\n"
         ":4:1: 4 bytes after the end-of-file mark (Ctrl-Z), which the editor does not read\n"
         ":4:1: byte 1" +
         NoGlyph + "\n",
     "Аа\uFFFD" + Repeated("Вв Гг ", 8) + "Вв Г\nБб\n\uFFFDДд\n"},
};

// Each line of check's output with the file's name before it.
std::string Named(const std::string& file, const std::string& lines) {
  // Each line in the table starts at its colon, so ":2:2: byte 5..." becomes "stray-bytes.zy:2:2:
  // byte 5..." here.
  std::string named;
  for (std::size_t start = 0; start < lines.size();) {
    // The + 1 keeps the line end in the piece. The text must end in "\n": otherwise find gives
    // npos, npos + 1 is 0, and start would go back to the beginning for ever.
    std::size_t end = lines.find('\n', start) + 1;
    named += file + lines.substr(start, end - start);
    start = end;
  }
  return named;
}

TEST(ToolCheck, NamesEveryFaultOfEachDamagedDocument) {
  for (const Damaged& d : Fixtures) {
    RunResult run = Tool({"check", d.file});
    bool sound = d.check.starts_with(": ok");
    EXPECT_EQ(run.ExitCode, sound ? 0 : 1) << d.file;
    EXPECT_EQ(run.Stdout, Named(d.file, d.check)) << d.file;
    // Faults are the result that check was asked for, so they go to standard output, and a single
    // file brings no summary on standard error.
    EXPECT_EQ(run.Stderr, "") << d.file;
  }
}

TEST(ToolCheck, SaysOfManyFilesWhichAreSound) {
  // One sound, one missing and one faulty file, with the missing one in the middle to show that
  // the file after it is still checked.
  RunResult run = Tool({"check", "sound.zy", "missing.zy", "lf-ends.zy"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stdout,
            "sound.zy: ok (3 lines)\nlf-ends.zy:1:6: lines end in LF, not CR LF (4 lines)\n");
  // Only the file that could not be read and the summary go to standard error. The summary counts
  // it as failed, apart from the files with faults.
  EXPECT_EQ(run.Stderr,
            "zylk3tool: check: missing.zy: cannot be read: No such file or directory\n"
            "zylk3tool: check: 3 files: 1 ok, 1 with faults, 1 failed\n");
  EXPECT_EQ(Tool({"check", "sound.zy", "eof-mark.zy"}).ExitCode, 0);

  // Walking from "." puts "./" before each name, unlike the bare names given above.
  RunResult all = Tool({"check", "-r", "."});
  EXPECT_EQ(all.ExitCode, 1);
  // Every fixture, in the order of their names.
  EXPECT_TRUE(all.Stdout.starts_with("./after-eof.zy:3:1: ")) << all.Stdout;
  // These two names are neighbours in sorted order, so finding their lines side by side shows both
  // the order and that nothing was reported between them.
  EXPECT_NE(all.Stdout.find("./sound.zy: ok (3 lines)\n./stray-bytes.zy:2:2: "), std::string::npos);
  // The counts follow the fixture folder: 5 sound documents and 11 damaged ones make 16. A
  // document added to the folder changes this line as well as the table.
  EXPECT_EQ(all.Stderr, "zylk3tool: check: 16 files: 5 ok, 11 with faults, 0 failed\n");
  EXPECT_EQ(Tool({"check", "."}).Stderr, "zylk3tool: check: .: is a directory\n");
}

TEST(ToolSalvage, GivesBackAllThatEachDamagedDocumentHolds) {
  for (const Damaged& d : Fixtures) {
    RunResult run = Tool({"to-text", "--salvage", d.file});
    bool sound = d.check.starts_with(": ok");
    // Exit code 3 sets a salvaged document apart from a sound one (0) and from a failure (1).
    EXPECT_EQ(run.ExitCode, sound ? 0 : 3) << d.file << ": " << run.Stderr;
    EXPECT_EQ(run.Stdout, d.text) << d.file;
    if (sound) {
      // What the editor reads as it is salvages to just what to-text gives.
      EXPECT_EQ(run.Stderr, "") << d.file;
      RunResult plain = Tool({"to-text", d.file});
      EXPECT_EQ(plain.ExitCode, 0) << d.file;
      EXPECT_EQ(run.Stdout, plain.Stdout) << d.file;
    }
  }
}

TEST(ToolSalvage, NotesWhatItMadeOfEachFault) {
  RunResult run = Tool({"to-text", "--salvage", "combined.zy"});
  // Notes come in the order of their places. Two share 4:1, where the one on the end-of-file mark
  // precedes the one on the byte found there. Each ends with what was done about the fault, which
  // check does not say.
  EXPECT_EQ(
      run.Stderr,
      "zylk3tool: combined.zy:1:6: note: lines end in LF, not CR LF (4 lines); read as line "
      "ends\n"
      "zylk3tool: combined.zy:2:3: note: byte 0" +
          NoGlyph +
          "; written as U+FFFD\n"
          "zylk3tool: combined.zy:2:50: note: 6 characters past column 49, which the editor does "
          "not show; kept\n"
          "zylk3tool: combined.zy:4:1: note: 4 bytes after the end-of-file mark (Ctrl-Z), which "
          "the editor does not read; read as well\n"
          "zylk3tool: combined.zy:4:1: note: byte 1" +
          NoGlyph + "; written as U+FFFD\n");
  // With --escape a byte without a glyph is written as its hexadecimal value instead of U+FFFD: 5
  // gives \x05, 224 gives \xE0 and 160 gives \xA0, so the original bytes can still be told from
  // the text.
  RunResult escaped = Tool({"to-text", "--salvage", "--escape", "stray-bytes.zy"});
  EXPECT_EQ(escaped.ExitCode, 3);
  EXPECT_EQ(escaped.Stdout, "А\\x05а\n\\xE0\\xA0\n");
  EXPECT_NE(
      escaped.Stderr.find("stray-bytes.zy:3:1: note: byte 224" + NoGlyph + "; written as \\xE0\n"),
      std::string::npos)
      << escaped.Stderr;
  EXPECT_NE(Tool({"to-text", "--salvage", "not-document.zy"})
                .Stderr.find("not-document.zy:1:1: note: not a document file: its first line is "
                             "not ZYLK3; read as document lines from line 1\n"),
            std::string::npos);
  RunResult many = Tool({"to-text", "--salvage", "many-lines.zy"});
  EXPECT_EQ(many.Stderr,
            "zylk3tool: many-lines.zy:302:1: note: more than 300 document lines (302 in all), "
            "which the editor refuses; all kept\n");
  // --escape without --salvage is an error of usage, even for a sound document, hence 2 and not 1.
  EXPECT_EQ(Tool({"to-text", "--escape", "sound.zy"}).ExitCode, 2);
}

}  // namespace
