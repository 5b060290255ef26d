// What a 9-pin ESC/P dot-matrix printer puts on paper from a byte stream: the editor's
// bit images and a plain text job's characters, as dots on pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

constexpr int DotsPerInch = 120;  // across: the columns of an ESC L bit image
constexpr int RowsPerInch = 72;   // down: the pins are 1/72 inch apart
constexpr int LineRows = 12;      // a line feed, 1/6 inch
constexpr int FormLines = 66;     // the form is 11 inches long
constexpr int FormRows = FormLines * LineRows;
constexpr int CharacterDots = 12;  // the draft font's 10 characters an inch

// A dot from the page's top left corner: X in columns of 1/120 inch, Y in rows of
// 1/72 inch.
struct PrinterDot {
  std::uint16_t X, Y;
  friend bool operator==(const PrinterDot&, const PrinterDot&) = default;
};

struct PrintedPage {
  std::vector<PrinterDot> Dots;
};

struct PrintedPages {
  std::vector<PrintedPage> Pages;  // at least one
  std::size_t Skipped = 0;         // codes that the interpreter does not know, passed over
};

// The stream on paper `pageWidth` columns wide; what would print beyond it is lost.
// Known: ESC L n1 n2 and n1 + 256 n2 column bytes (bit 7 the top pin), printable ASCII
// in a draft font, CR, LF (which also returns the head, as ESC/P printers do) and FF.
// A page is output when something prints on it or a form feed ends it.
PrintedPages InterpretPrinterStream(std::span<const std::uint8_t> stream, int pageWidth);
