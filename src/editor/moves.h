// The cursor's moves over the page (the arrows, Home, End, PgUp, PgDn) and the repaints
// of the page that they and the line edits make.
#pragma once

#include <cstdint>

void MoveHome();
void MoveUp();
void PageUp();
void MoveLeft();
void MoveRight();
void MoveEnd();
void MoveDown();
void PageDown();

// The page moves back one line, to begin at the line before the current one, which
// becomes current, on row 1.
void ScrollBackOneLine();
// The page has moved on one line, to end at the current line: every row shows the line
// after the one it showed, and the cursor is on the bottom row.
void RepaintPageMovedOnOneLine();
// Rows r .. PageLines after a line was opened at or above row r.
void RepaintFromRowAfterOpening(std::uint16_t r);
