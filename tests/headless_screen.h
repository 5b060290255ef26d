// The headless screen in an adapter's settings, as start-up leaves it for the edit
// loop; shared by the tests and the benchmarks.
#pragma once

#include <cstdint>

#include "charset/glyph_font.h"
#include "charset/glyph_images.h"
#include "charset/layout_tables.h"
#include "headless.h"
#include "platform/graphics/graphics.h"
#include "screen/screen_layout.h"
#include "state/program_state.h"

struct ScreenSettings {
  std::int16_t Driver, Mode;
  std::uint16_t PageLines, CellWidth, CellHeight, Glyph, Legend, Cursor, Status;
};

constexpr ScreenSettings Vga16{VGA, 0, 16, 13, 9, 11, 2, 12, 14};
constexpr ScreenSettings Vga32{VGA, 1, 32, 13, 9, 11, 2, 12, 14};
constexpr ScreenSettings Ega16{EGA, 0, 16, 13, 9, 11, 2, 14, 14};
constexpr ScreenSettings Cga{CGA, 4, 16, 13, 9, 1, 1, 1, 1};
constexpr ScreenSettings Herc{HercMono, 0, 16, 14, 15, 1, 1, 1, 1};

// Graphics on, settings as the adapter selection leaves them, glyph images built from
// `font`.
inline void StartScreen(const ScreenSettings& s, const GlyphFontRecords& font) {
  State = {};
  StartHeadlessGraphics(s.Driver, s.Mode);
  State.GraphDriver = s.Driver;
  State.GraphMode = s.Mode;
  State.PageLines = s.PageLines;
  State.LegendOffset = static_cast<std::uint16_t>(s.PageLines - 16);
  State.CellWidth = s.CellWidth;
  State.CellHeight = s.CellHeight;
  State.GlyphColor = s.Glyph;
  State.LegendColor = s.Legend;
  State.CursorColor = s.Cursor;
  State.StatusColor = s.Status;
  State.BlankLine.Keys.fill(' ');
  State.BlankLine.Length = LineWidth;
  State.GlyphFont = font;
  BuildLayoutTables();
  SetColor(s.Legend);
  BuildGlyphImages();
  ClearDevice();
}

// The main screen as start-up leaves it for the edit loop.
inline void StartMainScreen(const ScreenSettings& s, const GlyphFontRecords& font) {
  StartScreen(s, font);
  DrawKeyboardChart();
  SetTextStyle(SmallFont, HorizDir, 4);
  DrawLegend();
}
