// The glyphs' screen images, captured once, and the cursor mark drawn with them.
// Everything is drawn at the cursor cell (CursorColumn, ScreenRow).
#pragma once

#include <cstdint>

#include "state/program_state.h"

// Top left pixel of the cell of column c and screen row r (inline: every glyph drawn
// asks for it).
inline std::uint16_t CellX(std::uint16_t column) {
  return U16((column - 1) * State.CellWidth + 1);
}
inline std::uint16_t CellY(std::uint16_t row) {
  return U16((row - 1) * State.CellHeight);
}

void RasteriseGlyph(GlyphCode g);
void BuildGlyphImages();

// Whether a key code has a glyph; one without is drawn as nothing.
inline bool HasGlyph(KeyCode k) {
  return k >= 32 && k <= 127;
}
void DrawKeyGlyph(KeyCode k);
// Draws at most 49 key codes rightwards; CursorColumn grows by the number drawn.
void DrawKeyString(KeyString s);

// The glyph's 12 dot columns drawn as a character of the current text at the graphics
// position (a letter of a name on the prompt row), which moves on behind it.
void OutGlyph(GlyphCode g);

void ShowCursor();
void HideCursor();
