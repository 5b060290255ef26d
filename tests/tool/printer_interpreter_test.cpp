// The printer preview's reading of ESC/P streams: where every dot lands, and pages.
#include "platform/printer/printer_interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "platform/graphics/fonts.h"

namespace {

using namespace std::string_literals;

constexpr int Letter = 1020;  // 8.5 inches of columns

std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

std::string Image(std::initializer_list<std::uint8_t> columns) {
  std::string command = "\x1bL";
  command += static_cast<char>(columns.size() & 0xFF);
  command += static_cast<char>(columns.size() >> 8);
  for (std::uint8_t c : columns) command += static_cast<char>(c);
  return command;
}

using DotSet = std::set<std::pair<int, int>>;

DotSet DotsOf(const PrintedPage& page) {
  DotSet dots;
  for (int y = 0; y < FormRows; ++y)
    for (int x = 0; x < page.Width(); ++x)
      if (page.Dot(x, y)) dots.insert({x, y});
  return dots;
}

// The stream read whole: each page's dots as it was handed on.
struct Printed {
  std::vector<DotSet> Pages;
  std::size_t Skipped = 0;
  bool Stopped = false;
};

Printed Interpret(std::span<const std::uint8_t> stream, int width, std::size_t maxPages = 1000) {
  Printed printed;
  PrinterInterpreter printer(width, maxPages, [&](const PrintedPage& page) {
    DotSet dots = DotsOf(page);
    EXPECT_EQ(page.Blank(), dots.empty());
    if (!dots.empty()) {
      EXPECT_EQ(page.InkLeft(), dots.begin()->first);
      EXPECT_EQ(page.InkTop(), std::min_element(dots.begin(), dots.end(), [](auto a, auto b) {
                                 return a.second < b.second;
                               })->second);
    }
    printed.Pages.push_back(std::move(dots));
  });
  printer.Feed(stream);
  printer.Finish();
  EXPECT_EQ(printer.Pages(), printed.Pages.size());
  printed.Skipped = printer.Skipped();
  printed.Stopped = printer.Stopped();
  return printed;
}

// The dots of character c printed with the head at (x, y).
DotSet CharacterDots(unsigned char c, int x, int y) {
  DotSet dots;
  const BitmapRows& rows = BitmapGlyph(c);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if (rows[static_cast<std::size_t>(row)] & (0x80 >> column))
        dots.insert({x + 2 + column, y + row});
  return dots;
}

TEST(PrinterInterpreter, ABitImageFiresPinsTopFirstOneColumnApart) {
  Printed pages = Interpret(Bytes(Image({0x80, 0x01, 0xFF, 0x00, 0x41})), Letter);
  ASSERT_EQ(pages.Pages.size(), 1u);
  DotSet expected{{0, 0}, {1, 7}, {4, 1}, {4, 7}};
  for (int pin = 0; pin < 8; ++pin) expected.insert({2, pin});
  EXPECT_EQ(pages.Pages[0], expected);
  EXPECT_EQ(pages.Skipped, 0u);
}

TEST(PrinterInterpreter, TextAndImagesShareTheLineAndTheHead) {
  // Two margin spaces, a character, an image column; then the next line.
  std::string stream = "  A" + Image({0x80}) + "\r\n" + Image({0x01}) + "\rB\nC";
  Printed pages = Interpret(Bytes(stream), Letter);
  DotSet expected = CharacterDots('A', 24, 0);
  expected.insert({36, 0});                             // after three characters of 12 columns
  expected.insert({0, LineRows + 7});                   // CR LF: the left edge, one line down
  expected.merge(CharacterDots('B', 0, LineRows));      // CR alone went back without a feed
  expected.merge(CharacterDots('C', 0, 2 * LineRows));  // LF alone returns the head too
  EXPECT_EQ(pages.Pages[0], expected);
}

TEST(PrinterInterpreter, AFormIsSixtySixLines) {
  struct Case {
    std::string stream;
    std::size_t pages;
    int inkPage, inkRow;  // where the last "x" prints
  } cases[] = {
      {std::string(65, '\n') + "x", 1, 0, 65 * LineRows},
      {std::string(66, '\n') + "x", 2, 1, 0},
      {std::string(67, '\n') + "x", 2, 1, LineRows},
      {"x" + std::string(66, '\n'), 1, 0, 0},  // fed to the next form, nothing on it
      {"x\f", 1, 0, 0},                        // ejected, nothing after
      {"x\f\f", 2, 0, 0},                      // a blank sheet ejected too
      {"\n\n\fx", 2, 1, 0},                    // a form feed starts at the top
      {"", 1, -1, 0},                          // nothing printed is one blank page
      {std::string(200, '\n'), 1, -1, 0},      // and forms fed through with nothing on them
      {std::string(132, '\n') + "x", 3, 2, 0},
  };
  for (const Case& c : cases) {
    Printed pages = Interpret(Bytes(c.stream), Letter);
    EXPECT_EQ(pages.Pages.size(), c.pages) << c.stream.size();
    for (std::size_t p = 0; p < pages.Pages.size(); ++p) {
      DotSet dots = pages.Pages[p];
      if (static_cast<int>(p) == c.inkPage)
        EXPECT_EQ(dots, CharacterDots('x', 0, c.inkRow)) << c.stream.size();
      else
        EXPECT_TRUE(dots.empty()) << c.stream.size() << " page " << p;
    }
  }
}

TEST(PrinterInterpreter, UnknownCodesAreSkippedAndCounted) {
  struct Case {
    std::string stream;
    std::size_t skipped;
    DotSet dots;
  } cases[] = {
      {"\x1b@A", 1, CharacterDots('A', 0, 0)},           // ESC @ and its letter
      {"\x07\x80\xFF\tA", 4, CharacterDots('A', 0, 0)},  // BEL, 8-bit codes, a tab
      {"\x1b", 1, {}},
      {"\x1bL\x05", 1, {}},                             // the count cut off
      {"\x1bL\x05\x00\x80\x80"s, 1, {{0, 0}, {1, 0}}},  // the image cut off
      {"\x1b\x33\x18"
       "A",
       2, CharacterDots('A', 0, 0)},  // ESC 3 and then n, a control code
  };
  for (const Case& c : cases) {
    Printed pages = Interpret(Bytes(c.stream), Letter);
    EXPECT_EQ(pages.Skipped, c.skipped) << c.stream;
    EXPECT_EQ(pages.Pages[0], c.dots) << c.stream;
  }
}

TEST(PrinterInterpreter, NothingPrintsBeyondThePaper) {
  std::string wide = "\x1bL\xFF\xFF" + std::string(65535, '\x80');
  // A character across the right edge, then an image with no room left; on the next
  // line an image that runs off the edge, and more after it. CR brings the head back.
  std::string stream = std::string(84, ' ') + Image({0, 0, 0, 0, 0, 0}) + "A" + wide + "\r\n" +
                       std::string(80, ' ') + "A" + wide + wide + "A\rB";
  Printed pages = Interpret(Bytes(stream), Letter);
  DotSet expected;
  for (auto dot : CharacterDots('A', 84 * 12 + 6, 0))
    if (dot.first < Letter) expected.insert(dot);
  expected.merge(CharacterDots('A', 80 * 12, LineRows));
  for (int x = 81 * 12; x < Letter; ++x) expected.insert({x, LineRows});
  expected.merge(CharacterDots('B', 0, LineRows));
  EXPECT_EQ(pages.Pages[0], expected);
  EXPECT_EQ(pages.Skipped, 0u);
}

TEST(PrinterInterpreter, ReadsAStreamInAnyPiecesAlike) {
  std::string stream = "  A" + Image({0x80, 0x41, 0x02}) + "\x1b@\r\n" + std::string(70, '\n') +
                       "B\f\x1bL\x03\x00\xFF\xFF"s;
  Printed whole = Interpret(Bytes(stream), Letter);
  ASSERT_EQ(whole.Pages.size(), 3u);
  Printed bytewise;
  PrinterInterpreter printer(
      Letter, 1000, [&](const PrintedPage& page) { bytewise.Pages.push_back(DotsOf(page)); });
  for (std::uint8_t b : Bytes(stream)) printer.Feed(std::span(&b, 1));
  printer.Finish();
  EXPECT_EQ(bytewise.Pages, whole.Pages);
  EXPECT_EQ(printer.Skipped(), whole.Skipped);
  EXPECT_EQ(whole.Skipped, 2u) << "ESC @ and the image cut short";
}

TEST(PrinterInterpreter, StopsAtThePageLimit) {
  struct Case {
    std::string stream;
    std::size_t limit, pages;
    bool stopped;
  } cases[] = {
      {std::string(5, '\f'), 5, 5, false},
      {std::string(100000, '\f'), 5, 5, true},
      {std::string(66 * 10, '\n') + "x", 3, 3, true},  // blank sheets count too
      {"x\fx\fx", 3, 3, false},
  };
  for (const Case& c : cases) {
    Printed printed = Interpret(Bytes(c.stream), Letter, c.limit);
    EXPECT_EQ(printed.Pages.size(), c.pages) << c.stream.size();
    EXPECT_EQ(printed.Stopped, c.stopped) << c.stream.size();
  }
}

TEST(PrinterInterpreter, TellsWhatItPrintedWhereAndOnWhichPage) {
  using Kind = PrintedMark::Kind;
  // What a mark tells, the image's columns as bytes.
  using Told = std::tuple<Kind, std::size_t, int, int, std::string, char>;
  std::string stream = " A" + Image({1, 2, 3}) + "\r\n" + std::string(65, '\n') + Image({9}) +
                       "\fB" + "\x1bL\x02\x00\x07"s;  // the last image cut short
  std::vector<Told> told;
  std::vector<std::size_t> pageMarks;  // the marks heard when each page was handed on
  PrinterInterpreter printer(
      Letter, 1000, [&](const PrintedPage&) { pageMarks.push_back(told.size()); },
      [&](const PrintedMark& mark) {
        told.emplace_back(mark.What, mark.Page, mark.X, mark.Y,
                          std::string(mark.Columns.begin(), mark.Columns.end()), mark.Character);
      });
  // In pieces of a byte: an image's columns are told whole all the same.
  for (std::uint8_t b : Bytes(stream)) printer.Feed(std::span(&b, 1));
  printer.Finish();
  std::vector<Told> expected{
      {Kind::Character, 0, 0, 0, "", ' '},
      {Kind::Character, 0, 12, 0, "", 'A'},
      {Kind::Image, 0, 24, 0, "\x01\x02\x03", 0},
      {Kind::LineFeed, 0, 0, 0, "", 0},
  };
  for (int n = 1; n <= 65; ++n) expected.push_back({Kind::LineFeed, 0, 0, n * LineRows, "", 0});
  expected.push_back({Kind::Image, 1, 0, 0, "\x09", 0});  // the 66 lines filled the form
  expected.push_back({Kind::FormFeed, 1, 1, 0, "", 0});
  expected.push_back({Kind::Character, 2, 0, 0, "", 'B'});
  EXPECT_EQ(told, expected);
  // Pages 0 to 2, each once all of its marks were heard.
  EXPECT_EQ(pageMarks, (std::vector<std::size_t>{3 + 66, 3 + 66 + 2, expected.size()}));
}

TEST(PrinterInterpreter, KnowsTheBoxOfItsInk) {
  PrintedPage page(Letter);
  EXPECT_TRUE(page.Blank());
  for (auto [x, y] : {std::pair{500, 40}, {7, 700}, {1019, 791}, {1020, 0}, {-1, 5}})
    page.SetDot(x, y);
  EXPECT_EQ(page.InkLeft(), 7);
  EXPECT_EQ(page.InkRight(), 1020);
  EXPECT_EQ(page.InkTop(), 40);
  EXPECT_EQ(page.InkBottom(), 792);
  EXPECT_EQ(DotsOf(page), (DotSet{{500, 40}, {7, 700}, {1019, 791}}));
  page.Clear();
  EXPECT_TRUE(page.Blank());
  EXPECT_TRUE(DotsOf(page).empty());
}

}  // namespace
