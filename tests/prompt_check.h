// The check that a snapshot's prompt row shows a given text, for the tests of the
// commands that talk on that row.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_program.h"
#include "editor/prompts.h"
#include "platform/graphics/graphics.h"
#include "platform/video/framebuffer.h"
#include "state/program_state.h"

// Whether the prompt row of the snapshot (its 49 cells) shows `text` and nothing else.
// The screen in memory (StartMainScreen) must be in the snapshot's settings; its prompt
// row is drawn over.
inline ::testing::AssertionResult PromptShows(const std::string& snapshot,
                                              const std::string& text) {
  Picture picture = ReadPng(snapshot);
  if (picture.Width != Screen().Width())
    return ::testing::AssertionFailure() << "no snapshot " << snapshot;
  const std::uint16_t column = State.CursorColumn, row = State.ScreenRow;
  ClearPromptRow();
  State.CursorColumn = column;
  State.ScreenRow = row;
  SetColor(State.GlyphColor);
  MoveTo(PromptOriginX(), PromptOriginY());
  OutText(text);
  for (int y = PromptOriginY() + 1; y <= PromptRow() * State.CellHeight; ++y)
    for (int x = 0; x <= LineWidth * State.CellWidth; ++x)
      if (picture.At(x, y) != PaletteRgb(Screen().Colours(), Screen().At(x, y)))
        return ::testing::AssertionFailure()
               << "the prompt row differs at (" << x << ", " << y << ") from \"" << text << "\"";
  return ::testing::AssertionSuccess();
}
