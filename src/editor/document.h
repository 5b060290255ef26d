// The document in memory: up to 300 lines of up to 49 key codes, and the cursor.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "state/program_state.h"

// Lines 1 .. LineCount: the whole document, as it is saved, printed and copied.
std::span<const LineString> UsedLines();

// Line n of the document; a number above 300 reads as the empty line.
const LineString& TextLine(std::uint16_t n);

// The line shown on screen row 1.
std::uint16_t PageTop();

LineString SpacesOf(std::uint8_t n);

// n in decimal, right-aligned in three places; longer numbers are not cut.
std::string FormatNumber3(std::uint16_t n);

// Opens an empty line at n; the caller has raised LineCount already.
void ShiftLinesDown(std::uint16_t n);
// Closes line n; LineCount drops by one unless it is 1.
void ShiftLinesUp(std::uint16_t n);

// Draws the current line from column 1; the cells after its end are not touched.
void RedrawCurrentLine();
// Leaves row ScreenRow as blanking the cells that line `previous` used and then drawing
// line `now` there would, and steps to the next row.
void RepaintRow(std::uint16_t previous, std::uint16_t now);
// Takes the text off the page and empties the document; the cursor's saved place,
// kept while a prompt holds the row, comes in and goes back as line 1, column 1.
void ClearText(std::uint16_t& savedRow, std::uint16_t& savedColumn);
