// The screen memory: one byte a pixel, holding a colour number.
#pragma once

#include <cstdint>
#include <vector>

struct Rect {
  int X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;  // inclusive corners; empty when X2 < X1
  bool Empty() const { return X2 < X1 || Y2 < Y1; }
  // Every drawn glyph adds its rectangle, so this stays in line.
  void Add(int x1, int y1, int x2, int y2) {
    if (Empty()) {
      *this = {x1, y1, x2, y2};
      return;
    }
    X1 = x1 < X1 ? x1 : X1;
    Y1 = y1 < Y1 ? y1 : Y1;
    X2 = x2 > X2 ? x2 : X2;
    Y2 = y2 > Y2 ? y2 : Y2;
  }
};

class Framebuffer {
 public:
  void Reset(int width, int height, int colours);
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Colours() const { return colours_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Reads 0 outside the screen.
  std::uint8_t At(int x, int y) const { return Inside(x, y) ? pixels_[Index(x, y)] : 0; }
  // Writes nothing outside the screen; colours are masked to the mode's range.
  void Set(int x, int y, int colour) {
    if (!Inside(x, y)) return;
    pixels_[Index(x, y)] = static_cast<std::uint8_t>(colour & (colours_ - 1));
    dirty_.Add(x, y, x, y);
  }
  void Fill(std::uint8_t colour);
  // Marks a rectangle changed (for writers that set many pixels through Row()).
  void Touch(int x1, int y1, int x2, int y2) { dirty_.Add(x1, y1, x2, y2); }
  std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * Stride(); }

  // The changed area since the last call, and none from then on.
  Rect TakeDirty();

 private:
  std::size_t Stride() const { return static_cast<std::size_t>(width_); }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * Stride() + static_cast<std::size_t>(x);
  }
  int width_ = 0, height_ = 0, colours_ = 2;
  std::vector<std::uint8_t> pixels_;
  Rect dirty_;
};

// The one screen of the program.
Framebuffer& Screen();

// The RGB of a colour number in a mode of `colours` colours (EGA default palette;
// white on black in the two-colour modes).
std::uint32_t PaletteRgb(int colours, std::uint8_t colour);
