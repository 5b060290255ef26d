/*
 * Turns a page's dots into a 1-bit picture: starts from white paper, has PlaceInk say where and
 * how large the ink goes, clears the pixels under each dot and encodes the result as PNG.
 */
#include "tools/zylk3tool/page_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/video/video.h"

std::vector<std::uint8_t> PageAsPng(const PrintedPage& page, Paper paper) {
  int width = static_cast<int>(std::lround(paper.Width * PngPixelsPerInch));
  int height = static_cast<int>(std::lround(paper.Height * PngPixelsPerInch));
  // One bit a pixel, as the PNG holds it: 1 the paper, 0 the ink.
  auto rowBytes = static_cast<std::size_t>(width + 7) / 8;
  std::vector<std::uint8_t> bits(rowBytes * static_cast<std::size_t>(height), 0xFF);
  InkPlacement place = PlaceInk(page, paper);
  double radius = place.Scale * DotRadius * PngPixelsPerInch, r2 = radius * radius;
  EachDot(page, [&](int x, int y) {
    double cx = (place.Left + place.Scale * DotX(x)) * PngPixelsPerInch;
    double cy = (place.Top + place.Scale * DotY(y)) * PngPixelsPerInch;
    // Every pixel whose centre the dot covers.
    int x0 = std::max(0, static_cast<int>(std::ceil(cx - radius - 0.5)));
    // Pixel px has its centre at px + 0.5: a dot centred at 1.5 with radius 2.5 reaches pixel 3.
    // Clamping to the picture keeps the writes inside bits.
    int x1 = std::min(width - 1, static_cast<int>(std::floor(cx + radius - 0.5)));
    int y0 = std::max(0, static_cast<int>(std::ceil(cy - radius - 0.5)));
    int y1 = std::min(height - 1, static_cast<int>(std::floor(cy + radius - 0.5)));
    for (int py = y0; py <= y1; ++py) {
      double dy = py + 0.5 - cy;
      std::uint8_t* row = bits.data() + static_cast<std::size_t>(py) * rowBytes;
      for (int px = x0; px <= x1; ++px) {
        double dx = px + 0.5 - cx;
        // The leftmost pixel is the highest bit: px 10 is mask 0x20 of byte 1. Bits are only
        // cleared, so overlapping dots merge.
        if (dx * dx + dy * dy <= r2) row[px >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (px & 7)));
      }
    }
  });
  return EncodeBitmapPicture(bits, width, height);
}
