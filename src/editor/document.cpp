#include "editor/document.h"

#include <algorithm>

const LineString& TextLine(std::uint16_t n) {
  static const LineString empty;
  return n <= MaxLines ? State.TextLines[n] : empty;
}

std::uint16_t PageTop() {
  return U16(State.CurrentLine - State.ScreenRow + 1);
}

void AssignLine(LineString& line, KeyString keys) {
  std::size_t n = std::min<std::size_t>(keys.size(), LineWidth);
  std::copy_n(keys.begin(), n, line.Keys.begin());
  line.Length = static_cast<std::uint8_t>(n);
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
  for (std::uint16_t i = State.LineCount; i > n; --i) State.TextLines[i] = State.TextLines[i - 1];
  State.TextLines[n] = {};
}

void ShiftLinesUp(std::uint16_t n) {
  for (std::uint16_t i = n; i < State.LineCount; ++i) State.TextLines[i] = State.TextLines[i + 1];
  State.TextLines[State.LineCount] = {};
  if (State.LineCount != 1) --State.LineCount;
}
