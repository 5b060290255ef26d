// What the graphics library keeps between calls: for its own source files, for the
// platform's shutdown (whether graphics was ever on) and for the tests' probes.
#pragma once

#include <bitset>

#include "platform/graphics/graphics.h"

struct GraphicsState {
  bool Open = false;
  bool EverOpened = false;
  int Driver = 0, Mode = 0;
  int Colour = 15;
  int X = 0, Y = 0;
  int Font = DefaultFont, Size = 1;
  int Result = grOk;
};

GraphicsState& Graph();

// The linked images registered so far.
constexpr std::size_t LinkedImageCount = 7;
std::bitset<LinkedImageCount>& Registrations();
