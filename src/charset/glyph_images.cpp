/*
 * Turns the font's bit records into stored images by plotting each glyph on the screen and
 * capturing its cell, then draws keys and the cursor mark by putting those images back.
 * BuildGlyphImages must run first, with the font, cell sizes and colours already in State.
 * OutGlyph alone works from the font record instead of an image.
 */
#include "charset/glyph_images.h"

#include <algorithm>
#include <span>

#include "platform/graphics/graphics.h"

void RasteriseGlyph(GlyphCode g) {
  std::uint16_t ink = g == CursorGlyph ? State.CursorColor : State.GlyphColor;
  if (State.CursorColumn < 1) State.CursorColumn = 1;
  if (State.ScreenRow < 1) State.ScreenRow = 1;
  if (State.CursorColumn > LineWidth) State.CursorColumn = LineWidth;
  if (State.ScreenRow > State.PageLines) State.ScreenRow = State.PageLines;
  std::uint16_t x0 = U16((State.CursorColumn - 1) * State.CellWidth);
  std::uint16_t y0 = U16((State.ScreenRow - 1) * State.CellHeight);
  const GlyphRecord& record = State.GlyphFont[g];
  // The top bit of record[c] is the upper dot: r = 1 shifts by 7, r = 8 by 0.
  for (int c = 2; c <= 13; ++c)
    for (int r = 1; r <= 8; ++r)
      PutPixel(x0 + c, y0 + r, (record[static_cast<std::size_t>(c)] >> (8 - r)) & 1 ? ink : 0);
  // The capture starts one pixel right of x0, as CellX does, so a later put lands the dots where
  // they were plotted.
  GetImage(x0 + 1, y0, x0 + State.CellWidth + 1, y0 + State.CellHeight, State.GlyphImages[g]);
}

void BuildGlyphImages() {
  State.GlyphImageSize = ImageSize(0, 0, State.CellWidth, State.CellHeight);
  for (int g = 1; g <= 96; ++g) State.GlyphImages[g].assign(State.GlyphImageSize, 0);
  // The font sample of the title screen: five rows, every second column.
  struct Group {
    int First, Last;
    std::uint16_t Row;
  };
  // Twenty glyphs from column 5 by twos end at column 43, short of the clamp at LineWidth, which
  // would stack glyphs in one cell.
  constexpr Group groups[] = {{1, 20, 6}, {21, 40, 8}, {41, 60, 10}, {61, 79, 12}, {80, 96, 14}};
  for (const Group& group : groups) {
    State.ScreenRow = group.Row;
    State.CursorColumn = 5;
    for (int g = group.First; g <= group.Last; ++g) {
      RasteriseGlyph(static_cast<GlyphCode>(g));
      State.CursorColumn = U16(State.CursorColumn + 2);
    }
  }
}

void DrawKeyGlyph(KeyCode k) {
  if (!HasGlyph(k)) return;
  PutImage(CellX(State.CursorColumn), CellY(State.ScreenRow),
           State.GlyphImages[State.KeyToGlyph[k]], CopyPut);
}

void DrawKeyString(KeyString s) {
  // A key without a glyph still advances the column, leaving its cell untouched.
  for (KeyCode k : s.first(std::min<std::size_t>(s.size(), LineWidth))) {
    DrawKeyGlyph(k);
    State.CursorColumn = U16(State.CursorColumn + 1);
  }
}

void OutGlyph(GlyphCode g) {
  OutDots(std::span(State.GlyphFont[g]).subspan(2, 12));
}

void ShowCursor() {
  PutImage(CellX(State.CursorColumn), CellY(State.ScreenRow), State.GlyphImages[CursorGlyph],
           OrPut);
}

// XOR takes out the bits that ShowCursor's OR put in, so the cell must be the same; on an empty
// cell it would draw the mark instead.
void HideCursor() {
  PutImage(CellX(State.CursorColumn), CellY(State.ScreenRow), State.GlyphImages[CursorGlyph],
           XORPut);
}
