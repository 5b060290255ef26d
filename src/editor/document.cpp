#include "editor/document.h"

#include <algorithm>

#include "charset/glyph_images.h"

std::span<const LineString> UsedLines() {
  return std::span(&State.TextLines[1], State.LineCount);
}

const LineString& TextLine(std::uint16_t n) {
  static const LineString empty;
  return n <= MaxLines ? State.TextLines[n] : empty;
}

std::uint16_t PageTop() {
  return U16(State.CurrentLine - State.ScreenRow + 1);
}

LineString SpacesOf(std::uint8_t n) {
  LineString line;
  line.Keys.fill(' ');
  line.Length = std::min(n, LineWidth);
  return line;
}

std::string FormatNumber3(std::uint16_t n) {
  std::string digits = std::to_string(n);
  return digits.size() < 3 ? std::string(3 - digits.size(), ' ') + digits : digits;
}

void ShiftLinesDown(std::uint16_t n) {
  // Runs from the end so that each line is copied before it is overwritten: with LineCount 5 and n
  // 3, 5 takes 4, then 4 takes 3.
  for (std::uint16_t i = State.LineCount; i > n; --i) State.TextLines[i] = State.TextLines[i - 1];
  State.TextLines[n] = {};
}

void ShiftLinesUp(std::uint16_t n) {
  // Runs upwards for the same reason; the last line is then a duplicate and is emptied.
  for (std::uint16_t i = n; i < State.LineCount; ++i) State.TextLines[i] = State.TextLines[i + 1];
  State.TextLines[State.LineCount] = {};
  if (State.LineCount != 1) --State.LineCount;
}

void RedrawCurrentLine() {
  State.CursorColumn = 1;
  DrawKeyString(KeysOf(TextLine(State.CurrentLine)));
}

void RepaintRow(std::uint16_t previous, std::uint16_t now) {
  // Only the cells that the new line leaves without a glyph are blanked first: every
  // glyph image is a whole cell, so a glyph drawn over a blank leaves what it leaves
  // alone, and the row ends in the same pixels as when every old cell is blanked.
  const LineString& line = TextLine(now);
  const int used = TextLine(previous).Length;
  for (int c = 1; c <= used; ++c) {
    if (c <= line.Length && HasGlyph(line.Keys[static_cast<std::size_t>(c - 1)])) continue;
    State.CursorColumn = U16(c);
    DrawKeyGlyph(' ');
  }
  State.CursorColumn = 1;
  DrawKeyString(KeysOf(line));
  State.ScreenRow = U16(State.ScreenRow + 1);
  State.CursorColumn = 1;
}

void ClearText(std::uint16_t& savedRow, std::uint16_t& savedColumn) {
  State.ScreenRow = savedRow;
  State.CursorColumn = savedColumn;
  HideCursor();
  State.CursorColumn = 1;
  // PageTop needs the cursor's row, so this comes before ScreenRow becomes 1.
  State.CurrentLine = PageTop();
  State.ScreenRow = 1;
  for (std::uint16_t i = State.CurrentLine; i < State.CurrentLine + State.PageLines; ++i) {
    // The old lengths tell how many cells to blank, so the lines are emptied only after this loop.
    LineString blank = SpacesOf(TextLine(i).Length);
    DrawKeyString(KeysOf(blank));
    State.CursorColumn = 1;
    State.ScreenRow = U16(State.ScreenRow + 1);
  }
  for (int n = 0; n <= MaxLines; ++n) State.TextLines[n] = {};
  State.CurrentLine = State.LineCount = State.CursorColumn = State.ScreenRow = 1;
  savedRow = savedColumn = 1;
}
