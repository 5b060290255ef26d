// The preview's PDFs read by poppler's tools as a PDF reader reads them: the text where
// the ink is, the title, the font, and the pictures as they always were.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "charset/glyph_characters.h"
#include "charset/glyph_font.h"
#include "charset/layout_tables.h"
#include "e2e/run_program.h"
#include "output/printing.h"
#include "platform/printer/ink_placement.h"
#include "support/program_start.h"
#include "tools/zylk3tool/document_input.h"

namespace {

namespace fs = std::filesystem;

RunResult Tool(std::vector<std::string> args, const std::string& directory) {
  return RunProgram({.Directory = directory, .Program = ZYLK3TOOL_BINARY, .Args = args});
}

// poppler's tools, which must find nothing wrong with the file.
std::string Poppler(const std::string& tool, std::vector<std::string> args,
                    const std::string& directory) {
  RunResult run = RunProgram({.Directory = directory, .Program = "/usr/bin/" + tool, .Args = args});
  EXPECT_EQ(run.ExitCode, 0) << tool << ": " << run.Stderr;
  EXPECT_EQ(run.Stderr, "") << tool;
  return run.Stdout;
}

// A field of pdfinfo's report; empty when it has none.
std::string Field(const std::string& info, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(info, m, std::regex("(^|\n)" + name + ": *([^\n]*)\n"))) return "";
  return m[2];
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each line that is not empty, without its leading and trailing spaces and with runs of
// spaces made one: what the layout of a PDF's text can be held to.
std::vector<std::string> Normalised(const std::vector<std::string>& lines) {
  std::vector<std::string> normal;
  for (const std::string& line : lines) {
    std::string one = std::regex_replace(line, std::regex(" +"), " ");
    one = std::regex_replace(one, std::regex("^ | $|\f"), "");
    if (!one.empty()) normal.push_back(one);
  }
  return normal;
}

// A document of three pages' worth of lines: Russian words, digits and punctuation, the
// cursor mark, empty lines, full lines and lines that begin or end with spaces.
std::string Text() {
  const std::u32string words[] = {U"Москва", U"письмо",  U"1990", U"г.,", U"(адрес)",
                                  U"\"да\"", U"▁",       U"ЭЮЯ",  U"щи",  U"?!",
                                  U"#1",     U"товарищ", U"улица"};
  std::string text;
  for (int n = 1; n <= 130; ++n) {
    std::u32string line = n % 5 == 0 ? U"   " : U"";
    for (int w = 0; n % 11 != 0; ++w) {
      const std::u32string& word = words[(n + w * 3) % 13];
      if (line.size() + word.size() + 1 > LineWidth) break;
      line += word + U" ";
    }
    for (char32_t c : line) AppendUtf8(text, c);
    text += "\n";
  }
  return text;
}

class SearchablePdf : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchDir();
    WriteFile(dir_ + "/text.txt", Text());
    RunResult made = Tool({"from-text", "text.txt", "-o", "letter.zy"}, dir_);
    ASSERT_EQ(made.ExitCode, 0) << made.Stderr;
    ASSERT_EQ(Tool({"print", "letter.zy", "-o", "letter.prn"}, dir_).ExitCode, 0);
    StartProgram({.LayoutTables = true});
    ASSERT_EQ(ReadGlyphFontFile(BuildDir() + "/zylk3.typ", State.GlyphFont).ShortGlyph, 0);
    std::vector<LineString> lines = DocumentOfBytes("letter.zy", Bytes("letter.zy"));
    std::vector<std::uint8_t> code = EncodePrinterCode(lines);
    WriteFile(dir_ + "/letter.pcode", {code.begin(), code.end()});
    std::vector<std::uint8_t> chart;
    State.PrinterStream = PrinterDevice(chart);
    PrintKeyboardChart();
    WriteFile(dir_ + "/chart.prn", {chart.begin(), chart.end()});
  }

  std::vector<std::uint8_t> Bytes(const std::string& name) const {
    std::string bytes = ReadFile(dir_ + "/" + name);
    return {bytes.begin(), bytes.end()};
  }

  std::string dir_;
};

TEST_F(SearchablePdf, EachPageHoldsTheTextOfToTextOnIt) {
  struct Case {
    std::string input, paper;
    std::size_t pageLines;  // of to-text's lines on a page
    std::size_t pages;
  } cases[] = {
      {"letter.zy", "a4", 60, 3},  // printed as F6 prints it: 60 lines and the page gap
      {"letter.prn", "letter", 60, 3},
      {"letter.pcode", "a4", 66, 2},  // no gaps: the form's 66 lines
      {"chart.prn", "letter", 66, 1},
  };
  for (const Case& c : cases) {
    RunResult made = Tool({"preview", c.input, "-o", "out.pdf", "--paper", c.paper}, dir_);
    ASSERT_EQ(made.ExitCode, 0) << made.Stderr;
    RunResult text = Tool({"to-text", c.input}, dir_);
    ASSERT_EQ(text.ExitCode, 0) << text.Stderr;
    std::vector<std::string> lines = Lines(text.Stdout);
    ASSERT_GT(lines.size(), (c.pages - 1) * c.pageLines) << c.input;
    std::string info = Poppler("pdfinfo", {"out.pdf"}, dir_);
    EXPECT_EQ(Field(info, "Pages"), std::to_string(c.pages)) << c.input;
    for (std::size_t page = 0; page < c.pages; ++page) {
      std::string number = std::to_string(page + 1);
      std::vector<std::string> shown = Lines(
          Poppler("pdftotext", {"-layout", "-f", number, "-l", number, "out.pdf", "-"}, dir_));
      auto first = lines.begin() + static_cast<std::ptrdiff_t>(page * c.pageLines);
      std::vector<std::string> expected(
          first, lines.begin() +
                     static_cast<std::ptrdiff_t>(std::min(lines.size(), (page + 1) * c.pageLines)));
      EXPECT_EQ(Normalised(shown), Normalised(expected)) << c.input << " page " << number;
    }
  }
}

// A word of pdftotext -bbox: its box in points, from the sheet's top left.
struct Word {
  double Left, Top, Right, Bottom;
  std::u32string Text;
};

std::vector<std::vector<Word>> WordsByPage(const std::string& xhtml) {
  std::vector<std::vector<Word>> pages;
  std::regex tag(
      "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
      "yMax=\"([0-9.]+)\">([^<]*)</word>");
  for (auto it = std::sregex_iterator(xhtml.begin(), xhtml.end(), tag);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].length() == 0) {
      pages.emplace_back();
      continue;
    }
    std::string text = m[5];
    for (auto [entity, c] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
      text = std::regex_replace(text, std::regex(entity), c);
    std::u32string characters;
    for (std::string_view rest = text; !rest.empty();) characters += TakeUtf8Character(rest);
    pages.back().push_back(
        {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), characters});
  }
  return pages;
}

TEST_F(SearchablePdf, EachWordLiesOnTheCellsOfItsGlyphsInk) {
  ASSERT_EQ(Tool({"preview", "letter.prn", "-o", "out.pdf", "--paper", "a4"}, dir_).ExitCode, 0);
  std::vector<std::vector<Word>> pages =
      WordsByPage(Poppler("pdftotext", {"-bbox", "out.pdf", "-"}, dir_));
  std::vector<PrintedPage> printed;
  PrinterInterpreter printer(PaperColumns(A4Paper), 10,
                             [&](const PrintedPage& page) { printed.push_back(page); });
  printer.Feed(Bytes("letter.prn"));
  printer.Finish();
  ASSERT_EQ(pages.size(), printed.size());
  std::size_t words = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    InkPlacement place = PlaceInk(printed[p], A4Paper);
    for (const Word& word : pages[p]) {
      // The box on the form, in columns and rows: exactly the word's cells.
      double left = (word.Left / 72 - place.Left) / place.Scale * DotsPerInch;
      double top = (word.Top / 72 - place.Top) / place.Scale * RowsPerInch;
      double right = (word.Right / 72 - place.Left) / place.Scale * DotsPerInch;
      double bottom = (word.Bottom / 72 - place.Top) / place.Scale * RowsPerInch;
      int x = static_cast<int>(std::lround(left)), y = static_cast<int>(std::lround(top));
      int width = CharacterDots * static_cast<int>(word.Text.size());
      ASSERT_NEAR(left, x, 0.1);
      ASSERT_NEAR(top, y, 0.1);
      ASSERT_NEAR(right, x + width, 0.1);
      ASSERT_NEAR(bottom, y + 8, 0.1);
      // The dots in the box are the word's glyphs, and nothing else.
      int misses = 0;
      for (std::size_t i = 0; i < word.Text.size(); ++i) {
        const GlyphRecord& glyph = State.GlyphFont[State.KeyToGlyph[KeyShowing(word.Text[i])]];
        for (int c = 0; c < CharacterDots; ++c)
          for (int pin = 0; pin < 8; ++pin) {
            bool dot = (glyph[static_cast<std::size_t>(c + 2)] << pin & 0x80) != 0;
            if (printed[p].Dot(x + static_cast<int>(i) * CharacterDots + c, y + pin) != dot)
              ++misses;
          }
      }
      EXPECT_EQ(misses, 0) << "page " << p + 1 << " at " << x << "," << y;
      ++words;
    }
  }
  EXPECT_GT(words, 1000u);
}

TEST_F(SearchablePdf, ItsTitleIsTheDocumentsNameAndItsFontHasNoGlyphsToDraw) {
  // A name's bytes that are no UTF-8 are U+FFFD in the title.
  for (auto [name, title] : {std::pair{"письмо.zy", "письмо.zy"},
                             {"a (b) \\ c.zy", "a (b) \\ c.zy"},
                             {"\xff.zy", "\uFFFD.zy"}}) {
    fs::copy_file(dir_ + "/letter.zy", dir_ + "/" + name);
    ASSERT_EQ(Tool({"preview", name, "-o", "out.pdf", "--paper", "letter"}, dir_).ExitCode, 0);
    std::string info = Poppler("pdfinfo", {"out.pdf"}, dir_);
    EXPECT_EQ(Field(info, "Title"), title);
    EXPECT_EQ(Field(info, "Creator"), "zylk3tool");
  }
  std::vector<std::string> fonts = Lines(Poppler("pdffonts", {"out.pdf"}, dir_));
  ASSERT_EQ(fonts.size(), 3u);
  EXPECT_TRUE(std::regex_match(
      fonts[2], std::regex("GlyphlessFont +CID TrueType +Identity-H +yes no +yes .*")))
      << fonts[2];
  // A stream read from standard input has no name to give.
  RunResult piped = RunProgram(
      {.Directory = dir_,
       .Program = "/bin/sh",
       .Args = {"-c", std::string(ZYLK3TOOL_BINARY) + " preview - -o - --paper a4 < letter.prn > "
                                                      "piped.pdf"}});
  ASSERT_EQ(piped.ExitCode, 0) << piped.Stderr;
  EXPECT_EQ(Field(Poppler("pdfinfo", {"piped.pdf"}, dir_), "Title"), "");
}

// The pages of a PDF as pdftoppm draws them at 300 pixels an inch, in grey.
std::vector<std::string> Drawn(const std::string& pdf, const std::string& dir) {
  std::string stem = dir + "/drawn-" + fs::path(pdf).stem().string();
  Poppler("pdftoppm", {"-r", "300", "-gray", pdf, stem}, dir);
  std::vector<std::string> pages;
  for (int n = 1; fs::exists(stem + "-" + std::to_string(n) + ".pgm"); ++n)
    pages.push_back(ReadFile(stem + "-" + std::to_string(n) + ".pgm"));
  return pages;
}

// The fixtures are what the preview made of the stream before its PDFs had text: the
// keyboard chart, a document, a page of ink too wide for the sheet, a blank page and
// characters at the foot of a form.
TEST_F(SearchablePdf, APdfReaderShowsThePicturesAsTheyWere) {
  std::string fixtures = FixtureDir() + "/printed";
  for (std::string paper : {"a4", "letter"}) {
    ASSERT_EQ(Tool({"preview", fixtures + "/mixed.prn", "-o", "mixed-" + paper + ".pdf", "--paper",
                    paper},
                   dir_)
                  .ExitCode,
              0);
    std::vector<std::string> before = Drawn(fixtures + "/pictures-" + paper + ".pdf", dir_);
    std::vector<std::string> now = Drawn(dir_ + "/mixed-" + paper + ".pdf", dir_);
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(now.size(), before.size()) << paper;
    for (std::size_t page = 0; page < now.size(); ++page)
      EXPECT_TRUE(now[page] == before[page]) << paper << " page " << page + 1 << " differs";
  }
}

TEST_F(SearchablePdf, ABoxOfDocumentsAndStreamsBecomesAPdfEach) {
  fs::create_directories(dir_ + "/box/old");
  fs::copy_file(dir_ + "/letter.zy", dir_ + "/box/letter.zy");
  fs::copy_file(dir_ + "/letter.pcode", dir_ + "/box/old/LETTER.PRN");
  WriteFile(dir_ + "/box/bad.zy", "ZYLK3\r\n\x01\r\n");
  RunResult run = Tool({"preview", "-r", "box", "-d", "pdf", "--paper", "a4"}, dir_);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stderr,
            "zylk3tool: preview: box/bad.zy:2:1: a byte that stands for no glyph (a document "
            "holds bytes 33 to 128)\n"
            "zylk3tool: preview: 3 files: 2 done, 1 failed\n");
  EXPECT_FALSE(fs::exists(dir_ + "/pdf/box/bad.pdf"));
  std::string text = Tool({"to-text", "letter.zy"}, dir_).Stdout;
  for (std::string pdf : {"pdf/box/letter.pdf", "pdf/box/old/LETTER.pdf"})
    EXPECT_EQ(Normalised(Lines(Poppler("pdftotext", {"-layout", pdf, "-"}, dir_))),
              Normalised(Lines(text)))
        << pdf;
  EXPECT_EQ(Field(Poppler("pdfinfo", {"pdf/box/old/LETTER.pdf"}, dir_), "Title"), "LETTER.PRN");
}

}  // namespace
