// The main screen as start-up leaves it, for the fuzzers that run the edit loop: drawn
// once for each page length and put back before each input.
#pragma once

#include <cstdint>

#include "platform/graphics/graphics_state.h"
#include "platform/video/framebuffer.h"
#include "screen_fixture.h"
#include "state/program_state.h"

inline void RestoreMainScreen(const ScreenSettings& s) {
  struct StartedScreen {
    std::uint16_t PageLines = 0;
    GraphicsState Graphics;
    Framebuffer Pixels;
  };
  static StartedScreen started;
  if (started.PageLines != s.PageLines) {
    StartMainScreen(s, TestFont());
    started = {s.PageLines, Graph(), Screen()};
  }
  Graph() = started.Graphics;
  Screen() = started.Pixels;
  State.PendingScanCode = 0;
}
