// The fixed parts of the screen: the title screen, the keyboard chart, the command
// legend and the INS indicator.
#pragma once

void ShowTitleScreen();
void DrawKeyboardChart();
void DrawLegend();
// "INS" beside the legend: drawn as typing starts to insert (InsertOn), erased as it
// goes back to overwriting (InsertOff).
constexpr bool InsertOff = true, InsertOn = false;
void ShowInsertIndicator(bool insertOff);
