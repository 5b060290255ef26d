// What tests ask of the graphics library beyond what the program uses.
#pragma once

#include "platform/graphics/graphics.h"

// The result of the last InitGraph, as the library's GraphResult gives it (then grOk).
int GraphResult();
int GetMaxX();
int GetMaxY();
int GetMaxColor();
int GetPixel(int x, int y);
// The registration of `image` fails from now on (until the next ResetGraphics).
void FailRegistrationOf(LinkedImage image);
