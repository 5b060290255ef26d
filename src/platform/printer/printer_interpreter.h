// What a 9-pin ESC/P dot-matrix printer puts on paper from a byte stream: the editor's
// bit images and a plain text job's characters, as dots on pages. Bytes in, pages of
// dots out, nothing else: the preview draws the pages, and so can any other viewer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

constexpr int DotsPerInch = 120;  // across: the columns of an ESC L bit image
constexpr int RowsPerInch = 72;   // down: the pins are 1/72 inch apart
constexpr int LineRows = 12;      // a line feed, 1/6 inch
constexpr int FormLines = 66;     // the form is 11 inches long
constexpr int FormRows = FormLines * LineRows;
constexpr int CharacterDots = 12;  // the draft font's 10 characters an inch

// One sheet of the form, a bit a dot: X in columns of 1/120 inch, Y in rows of 1/72
// inch, from the top left corner. A letter-wide sheet takes about 100 KB.
class PrintedPage {
 public:
  explicit PrintedPage(int width);

  int Width() const { return width_; }
  bool Dot(int x, int y) const { return (bits_[Index(x, y)] & (0x80 >> (x & 7))) != 0; }
  // Outside the sheet nothing prints.
  void SetDot(int x, int y);
  bool Blank() const { return right_ == 0; }
  // The box that holds every dot: columns [InkLeft, InkRight), rows [InkTop, InkBottom).
  int InkLeft() const { return left_; }
  int InkRight() const { return right_; }
  int InkTop() const { return top_; }
  int InkBottom() const { return bottom_; }
  // Row y's bits, bit 7 of the first byte its column 0.
  std::span<const std::uint8_t> Row(int y) const {
    return std::span(bits_).subspan(Index(0, y), rowBytes_);
  }
  void Clear();

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * rowBytes_ + static_cast<std::size_t>(x >> 3);
  }
  int width_;
  std::size_t rowBytes_;
  std::vector<std::uint8_t> bits_;
  int left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
};

// Calls dot(x, y) for every dot of the page, row by row.
template <typename F>
void EachDot(const PrintedPage& page, F dot) {
  for (int y = page.InkTop(); y < page.InkBottom(); ++y) {
    std::span<const std::uint8_t> row = page.Row(y);
    for (std::size_t i = static_cast<std::size_t>(page.InkLeft() / 8); i < row.size(); ++i) {
      if (row[i] == 0) continue;
      for (int bit = 0; bit < 8; ++bit)
        if (row[i] & (0x80 >> bit)) dot(static_cast<int>(i) * 8 + bit, y);
    }
  }
}

// What the head printed, for a reader of the text on the sheet: a whole bit image (its
// columns) or one of the printer's own characters, with its top left at column X and row
// Y of the form's page `Page` (from 0, the number of the page handed on with it); or a
// line feed or form feed, which ends the line.
struct PrintedMark {
  enum class Kind { Image, Character, LineFeed, FormFeed };
  Kind What;
  std::size_t Page = 0;
  int X = 0, Y = 0;
  std::span<const std::uint8_t> Columns = {};  // of an image
  std::uint8_t Character = 0;
};

// Reads a stream on paper `pageWidth` columns wide, in pieces as they come, and hands
// each page on as soon as it is complete; what would print beyond the paper is lost.
// Known: ESC L n1 n2 and n1 + 256 n2 column bytes (bit 7 the top pin), printable ASCII
// in a draft font, CR, LF (which also returns the head, as ESC/P printers do) and FF.
// A page is output when something prints on it or a form feed ends it (so are the
// blank sheets fed out between such pages); a stream that prints nothing is one blank
// page. After `maxPages` pages the rest of the stream is passed over.
class PrinterInterpreter {
 public:
  using PageDone = std::function<void(const PrintedPage&)>;
  using MarkDone = std::function<void(const PrintedMark&)>;
  // `markDone` hears of every mark before the page it is on is handed on.
  PrinterInterpreter(int pageWidth, std::size_t maxPages, PageDone pageDone,
                     MarkDone markDone = {});

  void Feed(std::span<const std::uint8_t> bytes);
  // The stream has ended: the page under the head goes out if anything is on it.
  void Finish();

  std::size_t Pages() const { return handedOn_; }
  std::size_t Skipped() const { return skipped_; }  // codes passed over as unknown
  bool Stopped() const { return stopped_; }         // the page limit cut the stream off

 private:
  enum class Expect { Code, EscLetter, CountLow, CountHigh, Columns };
  void Take(std::uint8_t b);
  void Dot(int dx, int dy) { page_.SetDot(x_ + dx, y_ + dy); }
  void Advance(int columns);
  void PrintCharacter(std::uint8_t c);
  void PrintColumn(std::uint8_t pins);
  void LineFeed();
  void FormFeed();
  // The page under the head is done; it goes out when it must, else it may be the
  // first of blank sheets fed through.
  void EndPage(bool mustOutput);
  void HandOn(const PrintedPage& page);
  void Mark(PrintedMark mark);

  std::size_t maxPages_;
  PageDone pageDone_;
  MarkDone markDone_;
  PrintedPage page_, blank_;
  std::size_t pageNumber_ = 0;  // of the page under the head, from 0
  std::size_t handedOn_ = 0;
  std::size_t skipped_ = 0;
  bool stopped_ = false;
  int x_ = 0, y_ = 0;
  Expect expect_ = Expect::Code;
  std::size_t columnsLeft_ = 0;      // of the bit image being read
  int imageX_ = 0;                   // where it began
  std::vector<std::uint8_t> image_;  // its columns so far, when marks are heard
};
