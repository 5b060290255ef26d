// The check that the page on screen is the document, for tests and the edit-loop fuzzer.
#pragma once

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "charset/glyph_images.h"
#include "editor/document.h"
#include "platform/video/framebuffer.h"
#include "state/program_state.h"
#include "support/graphics_probe.h"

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
  for (int n = State.LineCount + 1; n <= MaxLines; ++n)
    if (State.TextLines[n].Length != 0) {
      wrong << "line " << n << " after the end";
      break;
    }
  if (!wrong.str().empty()) return wrong.str();

  Framebuffer& fb = Screen();
  // Kept from call to call: a screen's worth of memory each time costs more than the rest.
  static std::vector<std::uint8_t> shown, fresh;
  shown.assign(fb.Pixels().begin(), fb.Pixels().end());
  const GraphicsCounts counts = DrawCounts();
  const std::uint16_t column = State.CursorColumn, row = State.ScreenRow, top = PageTop();
  const int right = 49 * cw + 1, bottom = State.PageLines * ch;
  for (int y = 0; y <= bottom; ++y) std::memset(fb.Row(y), 0, static_cast<std::size_t>(right + 1));
  for (std::uint16_t r = 1; r <= State.PageLines; ++r) {
    State.ScreenRow = r;
    State.CursorColumn = 1;
    DrawKeyString(KeysOf(TextLine(U16(top + r - 1))));
  }
  fresh.assign(fb.Pixels().begin(), fb.Pixels().end());
  std::memcpy(fb.Row(0), shown.data(), shown.size());
  State.CursorColumn = column;
  State.ScreenRow = row;
  DrawCounts() = counts;

  // Whole stretches of a row at a time: the fuzzer runs this after its keys.
  const int cx1 = (column - 1) * cw + 1, cy1 = (row - 1) * ch;
  auto differs = [&](int y, int x1, int x2) {  // x1 to x2 - 1 of row y
    if (x1 >= x2) return false;
    auto at = shown.begin() + y * fb.Width();
    if (std::equal(at + x1, at + x2, fresh.begin() + (at - shown.begin()) + x1)) return false;
    for (int x = x1; x < x2; ++x) {
      std::size_t i = static_cast<std::size_t>(y * fb.Width() + x);
      if (shown[i] == fresh[i]) continue;
      wrong << "pixel (" << x << ", " << y << ") shows " << int(shown[i])
            << " where the document has " << int(fresh[i]) << "; page top " << top;
      return true;
    }
    return false;
  };
  for (int y = 0; y <= bottom; ++y) {
    bool cursorRow = y >= cy1 && y <= cy1 + ch;
    if (cursorRow ? differs(y, 0, cx1) || differs(y, cx1 + cw + 1, right + 1)
                  : differs(y, 0, right + 1))
      return wrong.str();
  }
  return "";
}
