// The headless screen in an adapter's settings, as start-up leaves it for the edit
// loop; shared by the tests and the benchmarks.
#pragma once

#include <cstdint>

#include "charset/glyph_font.h"
#include "charset/glyph_images.h"
#include "charset/layout_tables.h"
#include "headless.h"
#include "platform/graphics/graphics.h"
#include "screen/adapter.h"
#include "screen/screen_layout.h"
#include "state/program_state.h"
#include "support/program_start.h"

// An adapter and the page length chosen on it.
struct ScreenSettings {
  std::int16_t Driver;
  std::uint16_t PageLines;
};

constexpr ScreenSettings Vga16{VGA, 16};
constexpr ScreenSettings Vga32{VGA, 32};
constexpr ScreenSettings Ega16{EGA, 16};
constexpr ScreenSettings Cga{CGA, 16};
constexpr ScreenSettings Herc{HercMono, 16};

// The program started afresh, graphics on, settings as the adapter selection leaves
// them, glyph images built from `font`.
inline void StartScreen(const ScreenSettings& s, const GlyphFontRecords& font) {
  StartProgram();
  State.GraphDriver = s.Driver;
  UseAdapterSettings(s.Driver);
  if (s.PageLines == 32) UseThirtyTwoLines();
  StartHeadlessGraphics(State.GraphDriver, State.GraphMode);
  State.BlankLine.Keys.fill(' ');
  State.BlankLine.Length = LineWidth;
  State.GlyphFont = font;
  BuildLayoutTables();
  SetColor(State.LegendColor);
  BuildGlyphImages();
  ClearDevice();
}

// The main screen as start-up leaves it for the edit loop.
inline void StartMainScreen(const ScreenSettings& s, const GlyphFontRecords& font) {
  StartScreen(s, font);
  DrawKeyboardChart();
  SetTextStyle(SmallFont, 4);
  DrawLegend();
}
