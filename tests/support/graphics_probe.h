// What tests ask of the graphics library beyond what the program uses.
#pragma once

#include "platform/graphics/graphics.h"

// The result of the last InitGraph, as the library's GraphResult gives it (then grOk).
int GraphResult();
int GetMaxX();
int GetMaxY();
int GetMaxColor();
int GetPixel(int x, int y);

// Back to the state before InitGraph: no window, no registrations, no test failures,
// no counts.
void ResetGraphics();

// In the programs that link the library's probes (link_probes.cpp: the tests and the
// fuzzers, not the benchmarks), the calls of PutImage and PutPixel are counted, for
// tests that pin how much a change redraws...
struct GraphicsCounts {
  long PutImages = 0;
  long PutPixels = 0;
};
GraphicsCounts& DrawCounts();
// ... and the registration of `image` fails from now on (until the next ResetGraphics).
void FailRegistrationOf(LinkedImage image);
// Whether a test said so, for the probes.
bool RegistrationFails(LinkedImage image);
