// A screen ready for glyph drawing: headless graphics in an adapter's settings, the
// layout tables, and a font whose every glyph is recognisable by its dots.
#pragma once

#include <cstdint>
#include <ostream>

#include "headless_screen.h"
#include "support/graphics_probe.h"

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

// The font of TestGlyph's records.
inline GlyphFontRecords TestFont() {
  GlyphFontRecords font;
  for (int g = 1; g <= 96; ++g) font[g] = TestGlyph(g);
  return font;
}

// A screen ready for glyph drawing in the test font.
inline void StartScreen(const ScreenSettings& s) {
  StartScreen(s, TestFont());
}

// Whether the cell of (column, row) shows glyph g's dots in `ink` and nothing else
// inside its image rectangle.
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
  *os << "driver " << s.Driver << ", " << s.PageLines << " lines";
}
