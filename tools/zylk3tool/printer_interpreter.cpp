#include "tools/zylk3tool/printer_interpreter.h"

#include <algorithm>

#include "platform/graphics/fonts.h"

namespace {

constexpr std::uint8_t LF = 10, FF = 12, CR = 13, ESC = 27;
// The draft font is the screen's 8x8 bitmap font, two columns in from the left of
// its 12-column cell, on the top eight pins as the bit images are.
constexpr int CharacterLeft = 2;

class PrintHead {
 public:
  PrintHead(PrintedPages& pages, int width) : pages_(pages), width_(width) {}

  void Dot(int dx, int dy) {
    int x = x_ + dx;
    if (x >= width_) return;
    Page().Dots.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y_ + dy)});
  }
  // The head stops at the right edge of the paper; what follows there is lost.
  void Advance(int columns) { x_ = std::min(x_ + columns, width_); }
  void CarriageReturn() { x_ = 0; }
  void LineFeed() {
    x_ = 0;
    y_ += LineRows;
    if (y_ >= FormRows) {
      ++page_;
      y_ -= FormRows;
    }
  }
  void FormFeed() {
    Page();  // ejected, printed or not
    ++page_;
    x_ = y_ = 0;
  }

 private:
  PrintedPage& Page() {
    if (pages_.Pages.size() <= page_) pages_.Pages.resize(page_ + 1);
    return pages_.Pages[page_];
  }
  PrintedPages& pages_;
  int width_;
  std::size_t page_ = 0;
  int x_ = 0, y_ = 0;
};

void PrintCharacter(PrintHead& head, std::uint8_t c) {
  const BitmapRows& rows = BitmapGlyph(c);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if (rows[static_cast<std::size_t>(row)] & (0x80 >> column))
        head.Dot(CharacterLeft + column, row);
  head.Advance(CharacterDots);
}

void PrintColumn(PrintHead& head, std::uint8_t pins) {
  for (int pin = 0; pin < 8; ++pin)
    if (pins & (0x80 >> pin)) head.Dot(0, pin);
  head.Advance(1);
}

}  // namespace

PrintedPages InterpretPrinterStream(std::span<const std::uint8_t> stream, int pageWidth) {
  PrintedPages pages;
  PrintHead head(pages, pageWidth);
  std::size_t i = 0;
  while (i < stream.size()) {
    std::uint8_t b = stream[i++];
    if (b >= 32 && b <= 126) {
      PrintCharacter(head, b);
    } else if (b == CR) {
      head.CarriageReturn();
    } else if (b == LF) {
      head.LineFeed();
    } else if (b == FF) {
      head.FormFeed();
    } else if (b == ESC && i < stream.size() && stream[i] == 'L') {
      if (stream.size() - i < 3) {  // the count itself cut off
        ++pages.Skipped;
        break;
      }
      std::size_t count = stream[i + 1] + 256u * stream[i + 2];
      i += 3;
      std::size_t present = std::min(count, stream.size() - i);
      for (std::size_t c = 0; c < present; ++c) PrintColumn(head, stream[i + c]);
      i += present;
      if (present < count) ++pages.Skipped;  // an image that the stream cuts short
    } else if (b == ESC) {
      // Another command: its letter goes with it, its parameters (if any) it cannot know.
      ++pages.Skipped;
      if (i < stream.size()) ++i;
    } else {
      ++pages.Skipped;
    }
  }
  if (pages.Pages.empty()) pages.Pages.resize(1);
  return pages;
}
