// The printed pages as pictures: a PDF of all of them, or a PNG of one.
#pragma once

#include <string>

#include "tools/zylk3tool/printer_interpreter.h"

// A sheet's size in inches.
struct Paper {
  double Width, Height;
};
constexpr Paper LetterPaper{8.5, 11.0};
constexpr Paper A4Paper{210 / 25.4, 297 / 25.4};

// The columns of a bit image that fit across the sheet.
int PaperColumns(Paper paper);

// A PNG has 360 pixels an inch: a printer dot is 3 pixels across and 5 down, the dot at
// column x and row y centred at pixel (3x + 1, 5y + 2).
constexpr int PngPixelsPerInch = 360;

// Every dot is drawn as the pin strikes it, a round dot 1/72 inch across. False when
// the file cannot be written.
bool DrawPagesAsPdf(const PrintedPages& pages, Paper paper, const std::string& path);
bool DrawPageAsPng(const PrintedPage& page, Paper paper, const std::string& path);
