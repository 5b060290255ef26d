// A screen ready for glyph drawing: headless graphics in an adapter's settings, the
// layout tables, and a font whose every glyph is recognisable by its dots.
#pragma once

#include <cstdint>
#include <ostream>

#include "charset/glyph_images.h"
#include "charset/layout_tables.h"
#include "headless.h"
#include "startup/program_state.h"

// Glyph g inks column 1 down to row (g % 7) + 1, a dot in column 2 + (g % 11) on row 2,
// and its number in binary along row 5; glyph 79 is a bar across row 8; glyph 77 (the
// space) has no ink.
inline GlyphRecord TestGlyph(int g) {
  GlyphRecord r{};
  if (g == CursorGlyph) {
    for (int c = 2; c <= 13; ++c) r[static_cast<std::size_t>(c)] = 0x01;
    return r;
  }
  if (g == 77) return r;
  for (int row = 1; row <= g % 7 + 1; ++row) r[2] |= static_cast<std::uint8_t>(0x80 >> (row - 1));
  r[static_cast<std::size_t>(3 + g % 11)] |= 0x40;
  for (int bit = 0; bit < 7; ++bit)
    if (g & (1 << bit)) r[static_cast<std::size_t>(4 + bit)] |= 0x08;
  return r;
}

struct ScreenSettings {
  std::int16_t Driver, Mode;
  std::uint16_t PageLines, CellWidth, CellHeight, Glyph, Legend, Cursor, Status;
};

constexpr ScreenSettings Vga16{VGA, 0, 16, 13, 9, 11, 2, 12, 14};
constexpr ScreenSettings Vga32{VGA, 1, 32, 13, 9, 11, 2, 12, 14};
constexpr ScreenSettings Ega16{EGA, 0, 16, 13, 9, 11, 2, 14, 14};
constexpr ScreenSettings Cga{CGA, 4, 16, 13, 9, 1, 1, 1, 1};
constexpr ScreenSettings Herc{HercMono, 0, 16, 14, 15, 1, 1, 1, 1};

// Graphics on, settings as the adapter selection leaves them, glyph images built.
inline void StartScreen(const ScreenSettings& s) {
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
  for (int g = 1; g <= 96; ++g) State.GlyphFont[g] = TestGlyph(g);
  BuildLayoutTables();
  SetColor(s.Legend);
  BuildGlyphImages();
  ClearDevice();
}

// Whether the cell of (column, row) shows glyph g's dots in `ink` and nothing else
// inside its image rectangle (except what `under` says lies beneath the glyph's ink).
inline bool CellShowsGlyph(std::uint16_t column, std::uint16_t row, int g, int ink) {
  const GlyphRecord& record = State.GlyphFont[g];
  int x0 = (column - 1) * State.CellWidth + 1, y0 = (row - 1) * State.CellHeight;
  for (int v = 0; v <= State.CellHeight; ++v)
    for (int u = 0; u <= State.CellWidth; ++u) {
      bool dot = u >= 1 && u <= 12 && v >= 1 && v <= 8 &&
                 ((record[static_cast<std::size_t>(u + 1)] >> (8 - v)) & 1);
      if (GetPixel(x0 + u, y0 + v) != (dot ? ink : 0)) return false;
    }
  return true;
}

inline void PrintTo(const ScreenSettings& s, std::ostream* os) {
  *os << "driver " << s.Driver << " mode " << s.Mode << ", " << s.PageLines << " lines";
}
