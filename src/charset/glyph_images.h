// The glyphs' screen images, captured once, and the cursor mark drawn with them.
// Everything is drawn at the cursor cell (CursorColumn, ScreenRow).
#pragma once

#include <cstdint>

#include "state/program_state.h"

// Top left pixel of the cell of column c and screen row r.
std::uint16_t CellX(std::uint16_t column);
std::uint16_t CellY(std::uint16_t row);

void RasteriseGlyph(GlyphCode g);
void BuildGlyphImages();

void DrawKeyGlyph(KeyCode k);
// Draws at most 49 key codes rightwards; CursorColumn grows by the number drawn.
void DrawKeyString(KeyString s);

void ShowCursor();
void HideCursor();
