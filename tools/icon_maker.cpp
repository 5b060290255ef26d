// Draws the program's icon from its own font: icon_maker ART SIZE PNG. The capital Zhe
// stands in the screen's colours on a dark rounded tile, which reads on light and dark
// desktops alike; around the tile the picture is transparent. A dot is twice as tall as
// wide, about as on the 640x200 screen shown at 4:3, and always whole pixels, so even
// the 16-pixel icon is sharp.
#include <cairo.h>

#include <fstream>
#include <iostream>
#include <string>

#include "platform/video/framebuffer.h"
#include "tools/glyph_art.h"

namespace {

constexpr int Zhe = 13;
constexpr int GlyphColumns = 11, GlyphRows = 6;  // the ink of the capitals; column 12 stays blank
constexpr std::uint8_t Tile = 0, Frame = 8, Ink = 11;

void SetColour(cairo_t* cairo, std::uint8_t colour) {
  std::uint32_t rgb = PaletteRgb(16, colour);
  cairo_set_source_rgb(cairo, (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0);
}

void RoundedSquare(cairo_t* cairo, double from, double to, double radius) {
  constexpr double Quarter = 3.14159265358979 / 2;
  cairo_new_path(cairo);
  cairo_arc(cairo, to - radius, from + radius, radius, -Quarter, 0);
  cairo_arc(cairo, to - radius, to - radius, radius, 0, Quarter);
  cairo_arc(cairo, from + radius, to - radius, radius, Quarter, 2 * Quarter);
  cairo_arc(cairo, from + radius, from + radius, radius, 2 * Quarter, 3 * Quarter);
  cairo_close_path(cairo);
}

void DrawIcon(cairo_t* cairo, const GlyphRecord& glyph, int size) {
  const int margin = size < 16 ? 1 : size / 16;
  const int tile = size - 2 * margin;
  const int dot = (tile - 2 * margin) / (2 * GlyphRows);  // a dot's width; its height is twice that
  const double frame = size < 32 ? 1 : size / 32;
  RoundedSquare(cairo, margin + frame / 2, size - margin - frame / 2, tile / 8.0);
  SetColour(cairo, Tile);
  cairo_fill_preserve(cairo);
  SetColour(cairo, Frame);
  cairo_set_line_width(cairo, frame);
  cairo_stroke(cairo);

  const int left = (size - GlyphColumns * dot) / 2, top = (size - GlyphRows * 2 * dot) / 2;
  for (int column = 1; column <= GlyphColumns; ++column)
    for (int row = 1; row <= GlyphRows; ++row)
      if ((glyph[static_cast<std::size_t>(column + 1)] >> (8 - row)) & 1)
        cairo_rectangle(cairo, left + (column - 1) * dot, top + (row - 1) * 2 * dot, dot, 2 * dot);
  SetColour(cairo, Ink);
  cairo_fill(cairo);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: icon_maker ART SIZE PNG\n";
    return 2;
  }
  std::ifstream art(argv[1]);
  GlyphArtFont font;
  if (auto fault = ReadGlyphArt(art, font)) {
    std::cerr << argv[1] << ":" << fault->Line << ": " << fault->Message << "\n";
    return 1;
  }
  const int size = std::stoi(argv[2]);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cairo = cairo_create(surface);
  DrawIcon(cairo, font[Zhe], size);
  cairo_destroy(cairo);
  bool written = cairo_surface_write_to_png(surface, argv[3]) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!written) {
    std::cerr << argv[3] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
