// Where a printed page's ink goes on today's paper: where an office printer prints all of
// it. The preview draws by it, and so does the browser's print view.
#pragma once

#include "platform/printer/printer_interpreter.h"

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

// A pin strikes a round dot 1/72 inch across; the centre of dot (x, y) of the form, in
// inches.
constexpr double DotRadius = 0.5 / RowsPerInch;
inline double DotX(int x) {
  return (x + 0.5) / DotsPerInch;
}
inline double DotY(int y) {
  return (y + 0.5) / RowsPerInch;
}

// Where the form's ink lies on the sheet: a point of the form at (x, y) inches is on
// paper at (Left + Scale x, Top + Scale y).
struct InkPlacement {
  double Scale = 1, Left = 0, Top = 0;
};
// The ink where it was on the form, or as little moved as brings all of it at least
// SafeMargin in from the edges (by whole dots where that is enough), dots at their
// true size; made smaller only when the ink itself is larger than what is left.
InkPlacement PlaceInk(const PrintedPage& page, Paper paper);
