// The check that a snapshot's prompt row shows a given text, for the tests of the
// commands that talk on that row.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/run_program.h"
#include "editor/prompts.h"
#include "platform/graphics/graphics.h"
#include "platform/video/framebuffer.h"
#include "state/program_state.h"

// Whether the prompt row of the snapshot (its 49 cells) shows what `draw` draws from the
// prompt origin, in the glyph colour, and nothing else. The screen in memory
// (StartMainScreen) must be in the snapshot's settings; its prompt row is drawn over.
inline ::testing::AssertionResult PromptShowsDrawn(const std::string& snapshot,
                                                   const std::function<void()>& draw,
                                                   const std::string& what) {
  Picture picture = ReadPng(snapshot);
  if (picture.Width != Screen().Width())
    return ::testing::AssertionFailure() << "no snapshot " << snapshot;
  const std::uint16_t column = State.CursorColumn, row = State.ScreenRow;
  ClearPromptRow();
  State.CursorColumn = column;
  State.ScreenRow = row;
  SetColor(State.GlyphColor);
  MoveTo(PromptOriginX(), PromptOriginY());
  draw();
  for (int y = PromptOriginY() + 1; y <= PromptRow() * State.CellHeight; ++y)
    for (int x = 0; x <= LineWidth * State.CellWidth; ++x)
      if (picture.At(x, y) != PaletteRgb(Screen().Colours(), Screen().At(x, y)))
        return ::testing::AssertionFailure()
               << "the prompt row differs at (" << x << ", " << y << ") from \"" << what << "\"";
  return ::testing::AssertionSuccess();
}

// Whether it shows `text`, in the prompts' font.
inline ::testing::AssertionResult PromptShows(const std::string& snapshot,
                                              const std::string& text) {
  return PromptShowsDrawn(
      snapshot, [&] { OutText(text); }, text);
}
