// The fixed parts of the screen: the title screen, the keyboard chart, the command
// legend and the INS indicator.
#pragma once

void ShowTitleScreen();
void DrawKeyboardChart();
void DrawLegend();
void ShowInsertIndicator(bool insertOff);
