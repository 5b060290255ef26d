// The fixed parts of the screen: the title screen, the keyboard chart, the command
// legend and the INS indicator.
#pragma once

#include <string>

#include "state/program_state.h"

void ShowTitleScreen();
// What the title screen says, a line of text for each of its lines (its line of glyphs
// as the characters they show; the layout tables must be built), without the font's
// sample.
std::string TitleScreenText();
void DrawKeyboardChart();
// The key of the chart's cell at screen pixel (x, y), 0 where the chart shows none or is
// not drawn yet (the title screen). A point on a blank between two keys is the nearer
// one's: a fingertip is wider than a cell.
KeyCode ChartKeyAt(int x, int y);
void DrawLegend();
// "INS" beside the legend: drawn as typing starts to insert (InsertOn), erased as it
// goes back to overwriting (InsertOff).
constexpr bool InsertOff = true, InsertOn = false;
void ShowInsertIndicator(bool insertOff);
