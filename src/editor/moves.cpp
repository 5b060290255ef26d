/*
 * Moves the cursor through the document and repaints the page when it has to show other lines.
 * CurrentLine and ScreenRow change together, so the page's top line stays known from the two.
 * PageUp and PageDown first go to the edge of the page and turn it only from there. RepaintRow
 * gets the line a row has been showing, then the line it is to show.
 */
#include "editor/moves.h"

#include "charset/glyph_images.h"
#include "editor/document.h"
#include "state/program_state.h"

namespace {

void ScrollOnOneLine() {
  ++State.CurrentLine;
  State.CursorColumn = 1;
  RepaintPageMovedOnOneLine();
}

void PageBack() {
  State.ScreenRow = 1;
  State.CursorColumn = 1;
  const std::uint16_t old = State.CurrentLine;
  State.CurrentLine =
      State.CurrentLine > State.PageLines ? U16(State.CurrentLine - State.PageLines) : 1;
  for (std::uint16_t i = State.CurrentLine; i < State.CurrentLine + State.PageLines; ++i)
    RepaintRow(State.CurrentLine == 1 ? U16(old + i - 1) : U16(i + State.PageLines), i);
  State.ScreenRow = 1;
}

void ToBottomOfPage() {
  const std::uint16_t bottom = U16(State.CurrentLine + State.PageLines - State.ScreenRow);
  if (bottom < State.LineCount) {
    State.CurrentLine = bottom;
    State.ScreenRow = State.PageLines;
  } else {
    State.ScreenRow = U16(State.ScreenRow + State.LineCount - State.CurrentLine);
    State.CurrentLine = State.LineCount;
  }
  State.CursorColumn = 1;
}

void PageOn() {
  State.ScreenRow = 1;
  State.CursorColumn = 1;
  // The cursor was on the bottom row, so the next line becomes the top of the new page.
  ++State.CurrentLine;
  for (std::uint16_t i = State.CurrentLine; i < State.CurrentLine + State.PageLines; ++i)
    RepaintRow(U16(i - State.PageLines), i);
  State.ScreenRow = 1;
}

}  // namespace

// CurrentLine must be above 1, which callers ensure; it is lowered here unchecked.
void ScrollBackOneLine() {
  --State.CurrentLine;
  State.CursorColumn = 1;
  State.ScreenRow = 1;
  for (std::uint16_t i = State.CurrentLine; i < State.CurrentLine + State.PageLines; ++i)
    RepaintRow(U16(i + 1), i);
  State.ScreenRow = 1;
}

void RepaintPageMovedOnOneLine() {
  State.ScreenRow = 1;
  for (std::uint16_t i = U16(State.CurrentLine - State.PageLines + 1); i <= State.CurrentLine; ++i)
    RepaintRow(U16(i - 1), i);
  State.ScreenRow = State.PageLines;
}

void RepaintFromRowAfterOpening(std::uint16_t r) {
  for (std::uint16_t i = State.CurrentLine; i <= State.CurrentLine + State.PageLines - r; ++i)
    RepaintRow(U16(i + 1), i);
  State.ScreenRow = r;
}

void MoveHome() {
  HideCursor();
  State.CursorColumn = 1;
}

void MoveUp() {
  if (State.ScreenRow > 1) {
    HideCursor();
    --State.CurrentLine;
    --State.ScreenRow;
    State.CursorColumn = 1;
  } else if (State.CurrentLine > 1) {
    HideCursor();
    ScrollBackOneLine();
  }
}

void PageUp() {
  if (State.ScreenRow > 1) {
    HideCursor();
    State.CursorColumn = 1;
    State.CurrentLine = PageTop();
    State.ScreenRow = 1;
  } else if (State.CurrentLine > 1) {
    HideCursor();
    PageBack();
  }
}

void MoveLeft() {
  if (State.CursorColumn > 1) {
    HideCursor();
    --State.CursorColumn;
    ShowCursor();
  }
}

// Stops on the last character, not after it.
void MoveRight() {
  if (State.CursorColumn < TextLine(State.CurrentLine).Length) {
    HideCursor();
    ++State.CursorColumn;
  }
}

void MoveEnd() {
  HideCursor();
  const LineString& line = TextLine(State.CurrentLine);
  // An empty line still has column 1. Otherwise the cursor is on the last character, so
  // overwriting replaces it.
  State.CursorColumn = line.Length > 0 ? line.Length : 1;
}

void MoveDown() {
  if (State.CurrentLine >= State.LineCount) return;
  HideCursor();
  if (State.ScreenRow < State.PageLines) {
    ++State.CurrentLine;
    ++State.ScreenRow;
    State.CursorColumn = 1;
  } else {
    ScrollOnOneLine();
  }
}

void PageDown() {
  if (State.CurrentLine >= State.LineCount) return;
  HideCursor();
  if (State.ScreenRow < State.PageLines)
    ToBottomOfPage();
  else
    PageOn();
}
