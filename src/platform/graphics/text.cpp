#include <algorithm>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics_state.h"
#include "platform/video/framebuffer.h"

namespace {

bool Stroked() {
  return Graph().Font == SmallFont;
}

// Grid units of the small font to pixels: one to one at size 4.
int Scaled(int units) {
  return (units * Graph().Size + 2) / 4;
}

// Each character's advance is rounded on its own, so a text is exactly as wide as its
// characters drawn one after another, and drawing a text again in colour 0 removes
// what was drawn piece by piece.
int Advance(unsigned char c) {
  return Stroked() ? Scaled(SmallGlyph(c).Advance) : 8 * Graph().Size;
}

int Digit(std::string_view strokes, std::size_t i) {
  return strokes[i] - '0';
}

void DrawStrokes(int x, int y, unsigned char c) {
  std::string_view strokes = SmallGlyph(c).Strokes;
  std::size_t i = 0;
  while (i + 1 < strokes.size()) {
    int px = x + Scaled(Digit(strokes, i)), py = y + Scaled(Digit(strokes, i + 1));
    i += 2;
    if (i == strokes.size() || strokes[i] == ' ') Line(px, py, px, py);  // a lone point
    while (i + 1 < strokes.size() && strokes[i] != ' ') {
      int nx = x + Scaled(Digit(strokes, i)), ny = y + Scaled(Digit(strokes, i + 1));
      Line(px, py, nx, ny);
      px = nx;
      py = ny;
      i += 2;
    }
    ++i;  // the space between polylines
  }
}

void DrawBitmap(int x, int y, unsigned char c) {
  const BitmapRows& rows = BitmapGlyph(c);
  int size = Graph().Size, colour = Graph().Colour;
  Framebuffer& fb = Screen();
  for (int row = 0; row < 8; ++row)
    for (int dot = 0; dot < 8; ++dot) {
      if (!(rows[static_cast<std::size_t>(row)] & (0x80 >> dot))) continue;
      for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx) fb.Set(x + dot * size + dx, y + row * size + dy, colour);
    }
}

void DrawText(int x, int y, std::string_view text) {
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (Stroked())
      DrawStrokes(x, y, c);
    else
      DrawBitmap(x, y, c);
    x += Advance(c);
  }
}

}  // namespace

void SetTextStyle(int font, int size) {
  GraphicsState& g = Graph();
  g.Font = font;
  g.Size = std::clamp(size, 1, 10);
}

void OutText(std::string_view text) {
  DrawText(Graph().X, Graph().Y, text);
  Graph().X += TextWidth(text);
}

void OutTextXY(int x, int y, std::string_view text) {
  DrawText(x, y, text);
}

void OutDots(std::span<const std::uint8_t> columns) {
  GraphicsState& g = Graph();
  Framebuffer& fb = Screen();
  for (int c = 0; c < static_cast<int>(columns.size()); ++c)
    for (int r = 0; r < 8; ++r) {
      if (!(columns[static_cast<std::size_t>(c)] & (0x80 >> r))) continue;
      // Rows 1 to 8 of the grid: the capitals stand from row 1.
      for (int y = g.Y + Scaled(r + 1); y < g.Y + Scaled(r + 2); ++y)
        for (int x = g.X + Scaled(c); x < g.X + Scaled(c + 1); ++x) fb.Set(x, y, g.Colour);
    }
  g.X += Scaled(static_cast<int>(columns.size()));
}

int TextWidth(std::string_view text) {
  int width = 0;
  for (char ch : text) width += Advance(static_cast<unsigned char>(ch));
  return width;
}
