// zylk3tool grep run as a user runs it, held to GNU grep over the same text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "charset/glyph_font.h"
#include "charset/layout_tables.h"
#include "e2e/run_program.h"
#include "output/printing.h"
#include "support/program_start.h"
#include "tools/zylk3tool/document_input.h"

namespace {

namespace fs = std::filesystem;

RunResult Shell(const std::string& line, const std::string& directory) {
  return RunProgram({.Env = {{"PATH", BuildDir() + ":/usr/bin:/bin"}},
                     .Directory = directory,
                     .Program = "/bin/sh",
                     .Args = {"-c", line}});
}

RunResult Grep(std::vector<std::string> args, const std::string& directory) {
  args.insert(args.begin(), "grep");
  return RunProgram({.Directory = directory, .Program = ZYLK3TOOL_BINARY, .Args = args});
}

// Letters in both cases, words inside words, Ё written as Е, punctuation that a regular
// expression reads, and a full line.
const char* const Letter =
    "Дорогой товарищ!\n"
    "В МОСКВЕ тепло, а в Москва реке вода.\n"
    "\n"
    "Москвич ехал (в Москву) ещё раз: г. Москва.\n"
    "  москва  \n"
    "Ёлка, 1990 г.\n"
    "гЖМосква г.Москва 12.5 12/5 (а*я) а&б\n";

const char* const Notes =
    "Записки о Москве\n"
    "МОСКВА, МОСКВА!\n";

// A box as a user keeps one: documents, a print, a printer-code save, a damaged
// document, and files that are neither.
class GrepBox : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchDir();
    fs::create_directories(dir_ + "/box/1990");
    WriteFile(dir_ + "/letter.txt", Letter);
    WriteFile(dir_ + "/notes.txt", Notes);
    ASSERT_EQ(Shell("zylk3tool from-text letter.txt -o box/letter.zy && "
                    "zylk3tool from-text notes.txt -o box/1990/notes.zy && "
                    "zylk3tool print box/1990/notes.zy -o box/1990/printed.prn",
                    dir_)
                  .ExitCode,
              0);
    StartProgram({.LayoutTables = true});
    ASSERT_EQ(ReadGlyphFontFile(BuildDir() + "/zylk3.typ", State.GlyphFont).ShortGlyph, 0);
    std::string letter = ReadFile(dir_ + "/box/letter.zy");
    std::vector<std::uint8_t> code = EncodePrinterCode(
        DocumentOfBytes("letter.zy", std::vector<std::uint8_t>(letter.begin(), letter.end())));
    WriteFile(dir_ + "/box/OLD.PRN", {code.begin(), code.end()});
    // The notes with a byte that stands for no glyph, and a line past column 49.
    std::string notes = ReadFile(dir_ + "/box/1990/notes.zy");
    std::size_t second = notes.find("\r\n", 7) + 2;
    std::string first = notes.substr(7, second - 7);
    WriteFile(
        dir_ + "/box/1990/damaged.zy",
        notes.substr(0, second) + "\x05" + notes.substr(second) + std::string(60, 'm') + first);
    WriteFile(dir_ + "/box/readme.txt", "Москва\n");
    WriteFile(dir_ + "/box/picture.png", "\x89PNG\r\n\x1a\n");
  }

  std::string dir_;
};

// Every file of the box that holds text, and its text as to-text writes it.
const char* const Searched[] = {"box/1990/damaged.zy", "box/1990/notes.zy", "box/1990/printed.prn",
                                "box/OLD.PRN", "box/letter.zy"};

std::string TextName(const std::string& file) {
  return "text/" + fs::path(file).replace_extension(".txt").string();
}

TEST_F(GrepBox, SaysWhatGnuGrepSaysOfTheSameText) {
  // The box's text as to-text writes it, beside it, for GNU grep.
  std::string files, texts;
  for (std::string file : Searched) {
    files += " " + file;
    texts += " " + TextName(file);
  }
  ASSERT_EQ(Shell("zylk3tool to-text --salvage -d text" + files + " 2>/dev/null; test -f " +
                      TextName(Searched[4]),
                  dir_)
                .ExitCode,
            0);
  // Each pattern for GNU grep as the same kind of expression: extended (-E) where the two
  // agree, PCRE2's (-P) for what only PCRE2 has, fixed strings (-F). GNU's -P sees words of
  // ASCII letters only, its -E the locale's letters, as ours are Unicode's.
  struct Case {
    std::string options, pattern, gnu;
  } cases[] = {
      {"", "Москв", "-E"},        {"-i", "москва", "-E"},
      {"-w", "Москва", "-E"},     {"-i -w", "москва", "-E"},
      {"-F", "г.", ""},           {"", "г.", "-E"},
      {"-F", "(а*я)", ""},        {"", "[а-я]", "-P"},
      {"-w -F", "12.5", ""},      {"", "^  москва  $", "-E"},
      {"", "\\bМосков", "-E"},    {"", "\\p{Lu}{3,}", "-P"},
      {"-c -i", "москв", "-E"},   {"-l", "Москва", "-E"},
      {"-l -c", "товарищ", "-E"}, {"-h -i", "дом", "-E"},
      {"", "нет такого", "-E"},   {"-c", "нет такого", "-E"},
      {"", "а&б|а\\*я", "-E"},    {"-i -F", "МОСКВА РЕКЕ", ""},
      {"", "(?i)москвич", "-P"},  {"-w -i", "в", "-E"},
      {"", "\\d+[./]\\d+", "-P"},
  };
  for (const Case& c : cases) {
    std::string pattern = c.options + " '" + c.pattern + "'";
    RunResult ours = Shell("zylk3tool grep " + pattern + files, dir_);
    RunResult gnu = Shell("LC_ALL=C.UTF-8 grep -n " + c.gnu + " " + pattern + texts, dir_);
    EXPECT_EQ(ours.ExitCode, gnu.ExitCode) << pattern << ": " << ours.Stderr;
    std::string expected = gnu.Stdout;
    for (std::string file : Searched)
      expected = std::regex_replace(expected, std::regex(TextName(file)), file);
    // A count or a line number is as GNU grep tells it, for a file it names.
    EXPECT_EQ(ours.Stdout, expected) << pattern;
  }
}

TEST_F(GrepBox, FoldsCyrillicCaseAndTakesYoAsYe) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"ещё", "box/letter.zy"}, "4:Москвич ехал (в Москву) еще раз: г. Москва.\n"},
      {{"-i", "ЁЛКА", "box/letter.zy"}, "6:Елка, 1990 г.\n"},
      {{"-w", "-i", "москве", "box/letter.zy", "box/1990/printed.prn"},
       "box/letter.zy:2:В МОСКВЕ тепло, а в Москва реке вода.\n"
       "box/1990/printed.prn:1:Записки о Москве\n"},
      {{"-i", "-c", "москва", "box/OLD.PRN"}, "4\n"},
      {{"-H", "-l", "товарищ", "box/OLD.PRN"}, "box/OLD.PRN\n"},
  };
  for (const Case& c : cases) {
    RunResult run = Grep(c.args, dir_);
    EXPECT_EQ(run.ExitCode, 0) << c.args[0] << ": " << run.Stderr;
    EXPECT_EQ(run.Stdout, c.out) << c.args[0];
    EXPECT_EQ(run.Stderr, "") << c.args[0];
  }
}

TEST_F(GrepBox, WalksTheBoxByWhatItsFilesHold) {
  fs::create_symlink("letter.zy", dir_ + "/box/link.zy");
  std::string odd = "box/a\nb.zy";
  fs::copy_file(dir_ + "/box/letter.zy", dir_ + "/" + odd);
  RunResult run = Grep({"-r", "-i", "МОСКВА", "box"}, dir_);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(run.Stdout,
            "box/1990/damaged.zy:2:\uFFFDМОСКВА, МОСКВА!\n"
            "box/1990/notes.zy:2:МОСКВА, МОСКВА!\n"
            "box/1990/printed.prn:2:МОСКВА, МОСКВА!\n"
            "box/OLD.PRN:2:В МОСКВЕ тепло, а в Москва реке вода.\n"
            "box/OLD.PRN:4:Москвич ехал (в Москву) еще раз: г. Москва.\n"
            "box/OLD.PRN:5:  москва  \n"
            "box/OLD.PRN:7:гЖМосква г.Москва 12.5 12/5 (а*я) а&б\n"
            "'box/a'$'\\n''b.zy':2:В МОСКВЕ тепло, а в Москва реке вода.\n"
            "'box/a'$'\\n''b.zy':4:Москвич ехал (в Москву) еще раз: г. Москва.\n"
            "'box/a'$'\\n''b.zy':5:  москва  \n"
            "'box/a'$'\\n''b.zy':7:гЖМосква г.Москва 12.5 12/5 (а*я) а&б\n"
            "box/letter.zy:2:В МОСКВЕ тепло, а в Москва реке вода.\n"
            "box/letter.zy:4:Москвич ехал (в Москву) еще раз: г. Москва.\n"
            "box/letter.zy:5:  москва  \n"
            "box/letter.zy:7:гЖМосква г.Москва 12.5 12/5 (а*я) а&б\n");
  // readme.txt and picture.png are neither documents nor printer streams.
  EXPECT_EQ(run.Stderr,
            "zylk3tool: grep: box/link.zy: is a link, passed over under -r (named, it is "
            "followed)\n"
            "zylk3tool: grep: box/1990/damaged.zy:3:1: byte 5 stands for no glyph (a document "
            "holds 33 to 128); searched as check reads it (1 more faults)\n");
  // However many workers, the files are told in the order of the walk.
  for (int i = 0; i < 40; ++i)
    fs::copy_file(dir_ + "/box/letter.zy", dir_ + "/box/1990/copy" + std::to_string(i) + ".zy");
  RunResult one = Grep({"-r", "-j", "1", "Москв", "box"}, dir_);
  RunResult many = Grep({"-r", "-j", "8", "Москв", "box"}, dir_);
  EXPECT_EQ(one.Stdout, many.Stdout);
  EXPECT_EQ(std::count(one.Stdout.begin(), one.Stdout.end(), '\n'), 2 + 1 + 1 + 3 * (3 + 40));
}

TEST_F(GrepBox, FilesItCannotSearchAreTroubleAndTheRestAreSearched) {
  ASSERT_EQ(::mkfifo((dir_ + "/box/pipe").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out, err;
  } cases[] = {
      {{"товарищ", "box/missing.zy", "box/letter.zy"},
       2,
       "box/letter.zy:1:Дорогой товарищ!\n",
       "zylk3tool: grep: box/missing.zy: cannot be read: No such file or directory\n"},
      {{"товарищ", "box/readme.txt", "box/picture.png", "box/pipe", "box"},
       2,
       "",
       "zylk3tool: grep: box/readme.txt: is neither a document nor a printer stream\n"
       "zylk3tool: grep: box/picture.png: is neither a document nor a printer stream\n"
       "zylk3tool: grep: box/pipe: is a FIFO, not a regular file (a pipe goes to standard input, "
       "-)\n"
       "zylk3tool: grep: box: is a directory\n"},
      {{"(", "box/letter.zy"},
       2,
       "",
       "zylk3tool: grep: the pattern is not a regular expression (at character 2): missing "
       "closing parenthesis\n"
       "usage: zylk3tool grep PATTERN FILE... [-r] [-i] [-w] [-F] [-l | -c] [-h | -H]\n"},
      {{"Париж", "box/letter.zy", "box/OLD.PRN"}, 1, "", ""},
  };
  for (const Case& c : cases) {
    RunResult run = Grep(c.args, dir_);
    EXPECT_EQ(run.ExitCode, c.exitCode) << c.args[0];
    EXPECT_EQ(run.Stdout, c.out) << c.args[0];
    EXPECT_EQ(run.Stderr, c.err) << c.args[0];
  }
  // Standard input when no file is named; the current directory under -r.
  RunResult piped = Shell("zylk3tool grep -H товарищ < box/letter.zy", dir_);
  EXPECT_EQ(piped.Stdout, "(standard input):1:Дорогой товарищ!\n");
  RunResult here = Shell("zylk3tool grep -r -l товарищ", dir_ + "/box");
  EXPECT_EQ(here.Stdout, "./OLD.PRN\n./letter.zy\n");
}

TEST(Grep, ExplainsItself) {
  RunResult run = RunProgram({.Program = ZYLK3TOOL_BINARY, .Args = {"grep", "--help"}});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.Stdout.starts_with("usage: zylk3tool grep PATTERN FILE...")) << run.Stdout;
}

}  // namespace
