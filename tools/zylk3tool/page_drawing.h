// Printed pages drawn on today's paper: a PDF of all pages, or a PNG a page.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "tools/zylk3tool/printer_interpreter.h"

// A sheet's size in inches.
struct Paper {
  double Width, Height;
};
constexpr Paper LetterPaper{8.5, 11.0};
constexpr Paper A4Paper{210 / 25.4, 297 / 25.4};
// An office printer prints all that lies this far in from every edge of the sheet.
constexpr double SafeMargin = 5 / 25.4;

// The columns of a bit image that fit across the sheet.
int PaperColumns(Paper paper);

// Where the form's ink lies on the sheet: a point of the form at (x, y) inches is on
// paper at (Left + Scale x, Top + Scale y).
struct InkPlacement {
  double Scale = 1, Left = 0, Top = 0;
};
// The ink where it was on the form, or as little moved as brings all of it at least
// SafeMargin in from the edges (by whole dots where that is enough), dots at their
// true size; made smaller only when the ink itself is larger than what is left.
InkPlacement PlaceInk(const PrintedPage& page, Paper paper);

// A PNG has 360 pixels an inch: a printer dot is 3 pixels across and 5 down, the dot at
// column x and row y centred at pixel (3x + 1.5, 5y + 2.5) of the form.
constexpr int PngPixelsPerInch = 360;

// Every dot drawn as the pin strikes it, a round dot 1/72 inch across, in black on
// white. The picture of one page as a 1-bit grey PNG; none when it cannot be made.
std::vector<std::uint8_t> PageAsPng(const PrintedPage& page, Paper paper);

// A PDF, a page at a time, its bytes handed to `write` as they are made.
class PdfPages {
 public:
  using Write = std::function<bool(std::span<const std::uint8_t>)>;
  PdfPages(Paper paper, Write write);
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;
  ~PdfPages();

  void Add(const PrintedPage& page);
  // The PDF ends; false when a page could not be drawn or a write failed.
  bool Finish();

 private:
  Paper paper_;
  Write write_;
  bool written_ = true;
  cairo_surface_t* surface_;
  cairo_t* cairo_;
};
