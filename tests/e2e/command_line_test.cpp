// The command line: a document to start on, and the words about the program itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "charset/glyph_characters.h"
#include "e2e/run_program.h"
#include "editor_fixture.h"
#include "prompt_check.h"

namespace {

namespace fs = std::filesystem;

// A headless CGA run in `dir`, where the program finds its font along PATH; scripts
// picture the screen with {Snapshot:FILE}.
RunResult RunHeadless(const std::string& dir, const std::string& keys,
                      const std::vector<std::string>& args = {}) {
  return RunProgram({.Env = {{"ZYLK3_VIDEO", "headless"},
                             {"ZYLK3_ADAPTER", "cga"},
                             {"PATH", BuildDir() + ":/usr/bin:/bin"},
                             {"ZYLK3_KEYS", keys}},
                     .Directory = dir,
                     .Args = args});
}

// The CGA cell of column c and row r, as a string of its pixels.
constexpr int CellWidth = 13, CellHeight = 9;
std::string Cell(const Picture& screen, int c, int r) {
  std::string pixels;
  for (int y = (r - 1) * CellHeight; y < r * CellHeight; ++y)
    for (int x = (c - 1) * CellWidth + 1; x <= c * CellWidth; ++x)
      pixels += screen.At(x, y) != 0 ? '#' : '.';
  return pixels;
}

bool SamePicture(const std::string& a, const std::string& b) {
  std::string first = ReadFile(a);
  return !first.empty() && first == ReadFile(b);
}

// Reads the page back as text, from the pictures of every printable key's glyph as the
// program draws them; a cell that shows none of them reads as '?'.
class PageReader {
 public:
  PageReader() {
    std::string keys, script;
    for (char k = ' '; k <= '~'; ++k) {
      keys += k;
      script += k == '{' ? std::string("{{") : std::string(1, k);
      if (keys.size() == 49) script += "{Enter}";
    }
    std::string dir = ScratchDir();
    std::string keysShown = "{Enter}{Snapshot:" + dir + "/keys.png}{Esc}y";
    EXPECT_EQ(RunHeadless(dir, "{Enter}" + script + keysShown).ExitCode, 0);
    Picture screen = ReadPng(dir + "/keys.png");
    for (std::size_t i = 0; i < keys.size(); ++i)
      glyphs_[Cell(screen, static_cast<int>(i % 49) + 1, static_cast<int>(i / 49) + 1)] = keys[i];
  }

  // Rows 1..rows, each without its trailing spaces.
  std::vector<std::string> Read(const Picture& screen, int rows) const {
    std::vector<std::string> text;
    for (int r = 1; r <= rows; ++r) {
      std::string line;
      for (int c = 1; c <= 49; ++c) {
        auto glyph = glyphs_.find(Cell(screen, c, r));
        line += glyph == glyphs_.end() ? '?' : glyph->second;
      }
      text.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    return text;
  }

 private:
  std::map<std::string, char> glyphs_;
};

// A document saved by the editor itself, and retrieved at the start by its name, ASCII
// or not; the cursor mark stands on the first cell.
TEST(CommandLine, StartsOnTheDocumentNamed) {
  PageReader reader;
  for (std::string name : {"letter.zy", "письмо.zy"}) {
    std::string dir = ScratchDir();
    // Names that no key types come from the desktop's file manager.
    ASSERT_EQ(
        RunHeadless(dir, "{Enter}Privet,{Enter}{Enter} mir {{49}!{F7}nletter.zy{Enter} {Esc}y")
            .ExitCode,
        0);
    ASSERT_EQ(std::rename((dir + "/letter.zy").c_str(), (dir + "/" + name).c_str()), 0);
    RunResult started = RunHeadless(dir, "{Enter}{Snapshot:" + dir + "/started.png}{Esc}y", {name});
    ASSERT_EQ(started.ExitCode, 0) << started.Stderr;
    EXPECT_EQ(reader.Read(ReadPng(dir + "/started.png"), 4),
              (std::vector<std::string>{"?rivet,", "", " mir {49}!", ""}))
        << name;
    // The same screen as F8 and the name typed there leave.
    if (name != "letter.zy") continue;
    ASSERT_EQ(RunHeadless(dir, "{Enter}{F8}letter.zy{Enter}{Snapshot:" + dir + "/typed.png}{Esc}y")
                  .ExitCode,
              0);
    EXPECT_TRUE(SamePicture(dir + "/started.png", dir + "/typed.png"));
  }
}

// A document opened from the desktop, under a name that no key types, is saved back in
// place by F7 and Enter: the same bytes as the same keys saved under a typed name.
TEST(CommandLine, SavesTheDocumentBackUnderItsOwnName) {
  std::string dir = ScratchDir(), name = dir + "/Моё письмо.zy";
  ASSERT_EQ(RunHeadless(dir, "{Enter}Privet{F7}nletter.zy{Enter} {Esc}y").ExitCode, 0);
  ASSERT_EQ(std::rename((dir + "/letter.zy").c_str(), name.c_str()), 0);
  const std::string beforeEditing = ReadFile(name);
  const std::string edit = "{Enter}{End}, mir!{Enter}Poka{F7}n";
  ASSERT_EQ(RunHeadless(dir, edit + "typed.zy{Enter} {Esc}y", {name}).ExitCode, 0);
  RunResult saved = RunHeadless(dir, edit + "{Enter} {Esc}y", {name});
  ASSERT_EQ(saved.ExitCode, 0) << saved.Stderr;
  EXPECT_EQ(ReadFile(name), ReadFile(dir + "/typed.zy"));
  EXPECT_NE(ReadFile(name), beforeEditing) << "not saved";
}

// The shell gives a host path: the document is that file, read as it is named (not as
// a DOS name, where c: is a drive and \ a directory), and F7 under the same name
// saves back to it.
TEST(CommandLine, TheDocumentIsTheHostFileTheShellNamed) {
  std::string dir = ScratchDir();
  const std::string other = "ZYLK3\r\n$\r\n", mine = "ZYLK3\r\n!\r\n";
  WriteFile(dir + "/x.zy", other);
  WriteFile(dir + "/b.zy", other);
  fs::create_directory(dir + "/a");
  WriteFile(dir + "/a/b.zy", other);
  for (std::string name : {"c:x.zy", "a\\b.zy"}) {
    WriteFile(dir + "/" + name, mine);
    // A letter put in before the line's own, and the document saved under its name.
    RunResult run = RunHeadless(dir, "{Enter}{Ins}c{F7}n" + name + "{Enter}{Enter}{Esc}y", {name});
    ASSERT_EQ(run.ExitCode, 0) << name << ": " << run.Stderr;
    std::string saved = ReadFile(dir + "/" + name);
    EXPECT_EQ(saved.size(), mine.size() + 1) << name;
    EXPECT_TRUE(saved.ends_with("!\r\n")) << name << ": " << saved;
  }
  for (const char* untouched : {"/x.zy", "/b.zy", "/a/b.zy"})
    EXPECT_EQ(ReadFile(dir + untouched), other) << untouched;
}

// A file the page cannot show whole is told before the page: a save over it loses what
// is not shown, and the user knows so.
TEST(CommandLine, ADocumentNotShownWholeIsToldFirst) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/long.zy", "ZYLK3\r\n" + std::string(60, '!') + "\r\n");
  std::string told = dir + "/told.png";
  RunResult run = RunHeadless(dir, "{Enter}{Snapshot:" + told + "}{Enter}{Esc}y", {"long.zy"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  StartMainScreen(Cga);  // the settings of the snapshot, for PromptShows
  EXPECT_TRUE(PromptShows(told, "   File long.zy not shown whole ... Press any key "));
}

// A name from the desktop is drawn a character at a time, each letter that a glyph
// shows as that glyph of the built font, dot for pixel from the top of the prompt's
// capitals and 12 dots wide, and any other character as one box; the rest of the row
// is as ever.
TEST(CommandLine, ANameFromTheDesktopReadsAsItsLetters) {
  std::string dir = ScratchDir();
  const std::string name = "письмо€\xff.zy";
  WriteFile(dir + "/" + name, "ZYLK3\r\n!\r\n");
  std::string shot = dir + "/saved.png";
  RunResult run =
      RunHeadless(dir, "{Enter}{F7}n{Enter}{Snapshot:" + shot + "}{Enter}{Esc}y", {name});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(ReadFile(dir + "/" + name), "ZYLK3\r\n!\r\n");
  const std::string font = ReadFile(BuildDir() + "/zylk3.typ");
  ASSERT_EQ(font.size(), 96u * 15);
  StartMainScreen(Cga);  // the settings of the snapshot
  auto letter = [&](char32_t c) {
    int g = 1;
    while (GlyphCharacter(static_cast<GlyphCode>(g)) != c) ++g;
    const int x = GetX(), y = GetY();
    for (int column = 0; column < 12; ++column)
      for (int row = 0; row < 8; ++row)
        if (static_cast<unsigned char>(font[static_cast<std::size_t>((g - 1) * 15 + 2 + column)]) &
            (0x80 >> row))
          PutPixel(x + column, y + 1 + row, State.GlyphColor);
    MoveTo(x + 12, y);
  };
  EXPECT_TRUE(PromptShowsDrawn(
      shot,
      [&] {
        OutText("   Saved ");
        for (char32_t c : std::u32string(U"письмо")) letter(c);
        OutText("\x7f\x7f.zy .. Press any key ... ");  // the euro sign and the stray byte
      },
      "   Saved " + name + " .. Press any key ... "));
}

// What F8 says of a name that brings no document, it says of the command line's: the
// message waits for a key, and the page is then the empty one of a plain start.
TEST(CommandLine, ADocumentThatCannotBeRetrievedIsToldAndLeavesTheEmptyPage) {
  PageReader reader;
  std::string dir = ScratchDir();
  WriteFile(dir + "/lines.txt", "ZYLK3\nPrivet\n");
  ASSERT_EQ(RunHeadless(dir, "{Enter}{Snapshot:" + dir + "/plain.png}{Esc}y").ExitCode, 0);
  for (std::string name : {"missing.zy", "lines.txt", "."}) {
    RunResult started = RunHeadless(
        dir, "{Enter}{Snapshot:" + dir + "/told.png} {Snapshot:" + dir + "/after.png}{Esc}y",
        {name});
    ASSERT_EQ(started.ExitCode, 0) << name << ": " << started.Stderr;
    ASSERT_EQ(
        RunHeadless(dir, "{Enter}{F8}" + name + "{Enter}{Snapshot:" + dir + "/typed.png} {Esc}y")
            .ExitCode,
        0);
    EXPECT_TRUE(SamePicture(dir + "/told.png", dir + "/typed.png")) << name;
    EXPECT_FALSE(SamePicture(dir + "/told.png", dir + "/plain.png")) << name;
    EXPECT_TRUE(SamePicture(dir + "/after.png", dir + "/plain.png")) << name;
    // The cursor mark on the first cell, and nothing else.
    EXPECT_EQ(reader.Read(ReadPng(dir + "/after.png"), 2), (std::vector<std::string>{"?", ""}))
        << name;
  }
}

TEST(CommandLine, AnswersHelpAndVersionAndRefusesWhatItDoesNotKnow) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string stdoutStart, stderrStart;
  };
  const Case cases[] = {
      {{"--help"}, 0, "usage: zylk3 [FILE]\n", ""},
      {{"letter.zy", "--help"}, 0, "usage: zylk3 [FILE]\n", ""},
      {{"--version"}, 0, "zylk3 0.1.0\n", ""},
      {{"--bogus"}, 2, "", "zylk3: unknown option --bogus\nusage: zylk3 [FILE]\n"},
      {{"-v"}, 2, "", "zylk3: unknown option -v\n"},
      {{"one.zy", "two.zy"}, 2, "", "zylk3: one file at a time\n"},
      {{""}, 2, "", "zylk3: the file name is empty\n"},
  };
  for (const Case& c : cases) {
    std::string dir = ScratchDir();
    // Nothing starts: a key script would run out and end with 124.
    RunResult run = RunHeadless(dir, "", c.args);
    EXPECT_EQ(run.ExitCode, c.exitCode) << c.args[0];
    EXPECT_EQ(run.Stdout.substr(0, c.stdoutStart.size()), c.stdoutStart) << c.args[0];
    EXPECT_EQ(run.Stderr.substr(0, c.stderrStart.size()), c.stderrStart) << c.args[0];
    if (c.stdoutStart.empty()) {
      EXPECT_EQ(run.Stdout, "");
    }
  }
}

// "--" ends the options: a document whose name starts with a dash.
TEST(CommandLine, TakesADashedNameAfterTheOptionsEnd) {
  PageReader reader;
  std::string dir = ScratchDir();
  ASSERT_EQ(RunHeadless(dir, "{Enter}da{F7}n-dashed.zy{Enter} {Esc}y").ExitCode, 0);
  std::string shown = "{Enter}{Snapshot:" + dir + "/s.png}{Esc}y";
  ASSERT_EQ(RunHeadless(dir, shown, {"--", "-dashed.zy"}).ExitCode, 0);
  EXPECT_EQ(reader.Read(ReadPng(dir + "/s.png"), 1), std::vector<std::string>{"?a"});
}

}  // namespace
