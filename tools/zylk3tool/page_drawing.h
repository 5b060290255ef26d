// Printed pages drawn on today's paper, the ink placed by PlaceInk: a PDF of all pages,
// or a PNG a page.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/printer/ink_placement.h"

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
