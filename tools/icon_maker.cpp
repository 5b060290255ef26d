// Draws the program's icon from its own font, the capital Zhe: icon_maker ART PNG.
// Each dot is 4 pixels wide and 8 tall, as on the 640x200 screen shown at 4:3, so the
// glyph's 12 columns and its 6 rows of capitals fill 48 by 48 pixels.
#include <fstream>
#include <iostream>

#include "platform/video/framebuffer.h"
#include "platform/video/video.h"
#include "tools/glyph_art.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: icon_maker ART PNG\n";
    return 2;
  }
  std::ifstream art(argv[1]);
  GlyphArtFont font;
  if (auto fault = ReadGlyphArt(art, font)) {
    std::cerr << argv[1] << ":" << fault->Line << ": " << fault->Message << "\n";
    return 1;
  }
  constexpr int Zhe = 13, DotWidth = 4, DotHeight = 8, Ink = 11;
  Framebuffer& icon = Screen();
  icon.Reset(48, 48, 16);
  for (int column = 1; column <= 12; ++column)
    for (int row = 1; row <= 6; ++row)
      if ((font[Zhe][static_cast<std::size_t>(column + 1)] >> (8 - row)) & 1)
        for (int y = 0; y < DotHeight; ++y)
          for (int x = 0; x < DotWidth; ++x)
            icon.Set((column - 1) * DotWidth + x, (row - 1) * DotHeight + y, Ink);
  if (!WriteSnapshot(argv[2])) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
