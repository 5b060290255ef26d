// A printed page drawn on today's paper as a picture, the ink placed by PlaceInk.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/printer/ink_placement.h"

// A PNG has 360 pixels an inch: a printer dot is 3 pixels across and 5 down, the dot at
// column x and row y centred at pixel (3x + 1.5, 5y + 2.5) of the form.
constexpr int PngPixelsPerInch = 360;

// Every dot drawn as the pin strikes it, a round dot 1/72 inch across, in black on
// white. The picture of one page as a 1-bit grey PNG; none when it cannot be made.
std::vector<std::uint8_t> PageAsPng(const PrintedPage& page, Paper paper);
