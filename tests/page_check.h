// The check that the page on screen is the document, for tests and the edit-loop fuzzer.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "charset/glyph_images.h"
#include "editor/document.h"
#include "platform/graphics/graphics_state.h"
#include "platform/video/framebuffer.h"
#include "state/program_state.h"

// Empty when the page on screen is exactly the page drawn afresh from TextLines (the
// cursor's cell apart) and the document model's invariants hold; otherwise what is
// wrong. Leaves the screen, the cursor and the draw counts as it found them.
inline std::string PageMismatch() {
  std::ostringstream wrong;
  const std::uint16_t cw = State.CellWidth, ch = State.CellHeight;
  const LineString& current = TextLine(State.CurrentLine);
  if (State.CurrentLine < 1 || State.CurrentLine > State.LineCount || State.LineCount > MaxLines)
    wrong << "line " << State.CurrentLine << " of " << State.LineCount;
  else if (State.ScreenRow < 1 || State.ScreenRow > State.PageLines ||
           State.ScreenRow > State.CurrentLine)
    wrong << "row " << State.ScreenRow << " on line " << State.CurrentLine;
  else if (State.CursorColumn < 1 || State.CursorColumn > LineWidth ||
           State.CursorColumn > current.Length + 1)
    wrong << "column " << State.CursorColumn << " on a line of " << int(current.Length);
  for (int n = State.LineCount + 1; n <= MaxLines && wrong.str().empty(); ++n)
    if (State.TextLines[n].Length != 0) wrong << "line " << n << " after the end";
  if (!wrong.str().empty()) return wrong.str();

  Framebuffer& fb = Screen();
  const std::vector<std::uint8_t> shown = fb.Pixels();
  const GraphicsCounts counts = DrawCounts();
  const std::uint16_t column = State.CursorColumn, row = State.ScreenRow, top = PageTop();
  const int right = 49 * cw + 1, bottom = State.PageLines * ch;
  for (int y = 0; y <= bottom; ++y) std::fill_n(fb.Row(y), right + 1, 0);
  for (std::uint16_t r = 1; r <= State.PageLines; ++r) {
    State.ScreenRow = r;
    State.CursorColumn = 1;
    DrawKeyString(KeysOf(TextLine(U16(top + r - 1))));
  }
  const std::vector<std::uint8_t> fresh = fb.Pixels();
  for (int y = 0; y < fb.Height(); ++y)
    std::copy_n(shown.begin() + static_cast<std::ptrdiff_t>(y * fb.Width()), fb.Width(), fb.Row(y));
  State.CursorColumn = column;
  State.ScreenRow = row;
  DrawCounts() = counts;

  const int cx1 = (column - 1) * cw + 1, cy1 = (row - 1) * ch;
  for (int y = 0; y <= bottom; ++y)
    for (int x = 0; x <= right; ++x) {
      bool cursorCell = x >= cx1 && x <= cx1 + cw && y >= cy1 && y <= cy1 + ch;
      std::size_t i = static_cast<std::size_t>(y * fb.Width() + x);
      if (!cursorCell && shown[i] != fresh[i]) {
        wrong << "pixel (" << x << ", " << y << ") shows " << int(shown[i])
              << " where the document has " << int(fresh[i]) << "; page top " << top;
        return wrong.str();
      }
    }
  return "";
}
