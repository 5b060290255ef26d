// The two text fonts of the graphics library; shared by its source files, and the
// bitmap font by the companion tool, whose printer preview prints it as its draft font.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The 8x8 bitmap font: eight rows from the top, bit 7 the leftmost dot. Characters
// outside printable ASCII give a small box.
using BitmapRows = std::array<std::uint8_t, 8>;
const BitmapRows& BitmapGlyph(unsigned char c);

// The stroked small font, on a grid that is one pixel a unit at size 4. Rows count
// from the top of the text: capitals and digits stand on rows 1 to 6, the x-height
// starts at row 3, descenders reach row 8. `Strokes` holds polylines separated by
// spaces, each a run of points written as two digits, column then row; a lone point
// is a dot. `Advance` is the step to the next character, a blank column included.
struct StrokeGlyph {
  int Advance;
  std::string_view Strokes;
};
const StrokeGlyph& SmallGlyph(unsigned char c);
