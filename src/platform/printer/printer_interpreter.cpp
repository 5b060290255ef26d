#include "platform/printer/printer_interpreter.h"

#include <algorithm>

#include "platform/graphics/fonts.h"

namespace {

constexpr std::uint8_t LF = 10, FF = 12, CR = 13, ESC = 27;
// The draft font is the screen's 8x8 bitmap font, two columns in from the left of
// its 12-column cell, on the top eight pins as the bit images are.
constexpr int CharacterLeft = 2;

}  // namespace

PrintedPage::PrintedPage(int width)
    : width_(width),
      rowBytes_(static_cast<std::size_t>(width + 7) / 8),
      bits_(rowBytes_ * FormRows) {}

void PrintedPage::SetDot(int x, int y) {
  if (x < 0 || x >= width_ || y < 0 || y >= FormRows) return;
  bits_[Index(x, y)] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
  if (Blank()) {
    left_ = x, right_ = x + 1, top_ = y, bottom_ = y + 1;
    return;
  }
  left_ = std::min(left_, x), right_ = std::max(right_, x + 1);
  top_ = std::min(top_, y), bottom_ = std::max(bottom_, y + 1);
}

void PrintedPage::Clear() {
  if (Blank()) return;
  std::fill(bits_.begin(), bits_.end(), 0);
  left_ = right_ = top_ = bottom_ = 0;
}

PrinterInterpreter::PrinterInterpreter(int pageWidth, std::size_t maxPages, PageDone pageDone,
                                       MarkDone markDone)
    : maxPages_(maxPages),
      pageDone_(std::move(pageDone)),
      markDone_(std::move(markDone)),
      page_(pageWidth),
      blank_(pageWidth) {}

void PrinterInterpreter::Feed(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) {
    if (stopped_) return;
    Take(b);
  }
}

void PrinterInterpreter::Take(std::uint8_t b) {
  switch (expect_) {
    case Expect::Code:
      break;
    case Expect::EscLetter:
      // ESC L is a bit image; another command goes with its letter, its parameters
      // (if any) it cannot know.
      if (b == 'L') {
        expect_ = Expect::CountLow;
      } else {
        ++skipped_;
        expect_ = Expect::Code;
      }
      return;
    case Expect::CountLow:
      columnsLeft_ = b;
      expect_ = Expect::CountHigh;
      return;
    case Expect::CountHigh:
      columnsLeft_ += 256u * b;
      expect_ = columnsLeft_ > 0 ? Expect::Columns : Expect::Code;
      imageX_ = x_;
      image_.clear();
      return;
    case Expect::Columns:
      if (markDone_) image_.push_back(b);
      PrintColumn(b);
      if (--columnsLeft_ == 0) {
        expect_ = Expect::Code;
        Mark({PrintedMark::Kind::Image, pageNumber_, imageX_, y_, image_});
      }
      return;
  }
  if (b >= 32 && b <= 126) {
    PrintCharacter(b);
  } else if (b == CR) {
    x_ = 0;
  } else if (b == LF) {
    LineFeed();
  } else if (b == FF) {
    FormFeed();
  } else if (b == ESC) {
    expect_ = Expect::EscLetter;
  } else {
    ++skipped_;
  }
}

void PrinterInterpreter::Finish() {
  // An ESC with nothing after it, a count cut off, an image the stream cuts short.
  if (expect_ != Expect::Code) ++skipped_;
  expect_ = Expect::Code;
  if (stopped_) return;
  if (!page_.Blank())
    EndPage(true);
  else if (handedOn_ == 0)
    HandOn(page_);  // nothing printed at all: one blank sheet
}

void PrinterInterpreter::Advance(int columns) {
  // The head stops at the right edge of the paper; what follows there is lost.
  x_ = std::min(x_ + columns, page_.Width());
}

void PrinterInterpreter::Mark(PrintedMark mark) {
  if (markDone_) markDone_(mark);
}

void PrinterInterpreter::PrintCharacter(std::uint8_t c) {
  Mark({PrintedMark::Kind::Character, pageNumber_, x_, y_, {}, c});
  const BitmapRows& rows = BitmapGlyph(c);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if (rows[static_cast<std::size_t>(row)] & (0x80 >> column)) Dot(CharacterLeft + column, row);
  Advance(CharacterDots);
}

void PrinterInterpreter::PrintColumn(std::uint8_t pins) {
  for (int pin = 0; pin < 8; ++pin)
    if (pins & (0x80 >> pin)) Dot(0, pin);
  Advance(1);
}

void PrinterInterpreter::LineFeed() {
  Mark({PrintedMark::Kind::LineFeed, pageNumber_, x_, y_});
  x_ = 0;
  y_ += LineRows;
  if (y_ >= FormRows) {
    EndPage(false);
    y_ -= FormRows;
  }
}

void PrinterInterpreter::FormFeed() {
  Mark({PrintedMark::Kind::FormFeed, pageNumber_, x_, y_});
  EndPage(true);  // ejected, printed or not
  x_ = y_ = 0;
}

void PrinterInterpreter::EndPage(bool mustOutput) {
  if (mustOutput || !page_.Blank()) {
    // The blank sheets fed through before this one come out first.
    while (handedOn_ < pageNumber_ && !stopped_) HandOn(blank_);
    if (!stopped_) HandOn(page_);
  }
  page_.Clear();
  ++pageNumber_;
}

void PrinterInterpreter::HandOn(const PrintedPage& page) {
  if (handedOn_ == maxPages_) {
    stopped_ = true;
    return;
  }
  ++handedOn_;
  pageDone_(page);
}
