// The editor on a headless screen, driven by a key script, as a user would drive it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "captured_output.h"
#include "editor/document.h"
#include "editor/edit_loop.h"
#include "platform/framebuffer.h"
#include "platform/graphics_state.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "screen/screen_layout.h"
#include "screen_fixture.h"

// The main screen as start-up leaves it for the edit loop, in the test font.
inline void StartMainScreen(const ScreenSettings& s) {
  StartMainScreen(s, TestFont());
}

struct EditRun {
  int ExitCode = -1;
  int Bells = 0;
  std::string Output;
};

// Runs the edit loop on the keys of `script` until they run out (or the user quits).
inline EditRun RunEditLoop(const std::string& script) {
  setenv("ZYLK3_KEYS", script.c_str(), 1);
  LoadKeyScript();
  EditRun run;
  CapturedOutput output;
  try {
    EditLoop();
    run.ExitCode = 0;
  } catch (const ProgramEnd& end) {
    run.ExitCode = end.Code;
  }
  run.Output = output.Text();
  for (char c : run.Output) run.Bells += c == '\a';
  return run;
}

inline std::vector<std::string> DocumentLines() {
  std::vector<std::string> lines;
  for (std::uint16_t n = 1; n <= State.LineCount; ++n) {
    const LineString& l = TextLine(n);
    lines.emplace_back(reinterpret_cast<const char*>(l.Keys.data()), l.Length);
  }
  return lines;
}

inline std::string Repeat(int n, const std::string& keys) {
  std::string s;
  for (int i = 0; i < n; ++i) s += keys;
  return s;
}

// Whether the page on screen is exactly the page drawn afresh from TextLines, the
// cursor's cell apart, and the document model's invariants hold. Leaves the screen,
// the cursor and the draw counts as it found them.
inline ::testing::AssertionResult PageMatchesDocument() {
  const std::uint16_t cw = State.CellWidth, ch = State.CellHeight;
  if (State.CurrentLine < 1 || State.CurrentLine > State.LineCount || State.LineCount > MaxLines)
    return ::testing::AssertionFailure()
           << "line " << State.CurrentLine << " of " << State.LineCount;
  if (State.ScreenRow < 1 || State.ScreenRow > State.PageLines ||
      State.ScreenRow > State.CurrentLine)
    return ::testing::AssertionFailure()
           << "row " << State.ScreenRow << " on line " << State.CurrentLine;
  if (State.CursorColumn < 1 || State.CursorColumn > LineWidth ||
      State.CursorColumn > TextLine(State.CurrentLine).Length + 1)
    return ::testing::AssertionFailure() << "column " << State.CursorColumn << " on a line of "
                                         << int(TextLine(State.CurrentLine).Length);
  for (int n = State.LineCount + 1; n <= MaxLines; ++n)
    if (State.TextLines[n].Length != 0)
      return ::testing::AssertionFailure() << "line " << n << " after the end";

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
      if (!cursorCell && shown[i] != fresh[i])
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") shows " << int(shown[i])
               << " where the document has " << int(fresh[i]) << "; page top " << top;
    }
  return ::testing::AssertionSuccess();
}
