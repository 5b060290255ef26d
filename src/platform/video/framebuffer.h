// The screen memory: one byte a pixel, holding a colour number.
#pragma once

#include <cstdint>
#include <vector>

struct Rect {
  int X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;  // inclusive corners; empty when X2 < X1
  bool Empty() const { return X2 < X1 || Y2 < Y1; }
  bool Contains(const Rect& r) const {
    return r.X1 >= X1 && r.X2 <= X2 && r.Y1 >= Y1 && r.Y2 <= Y2;
  }
  bool operator==(const Rect&) const = default;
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
    Touch(x, y, x, y);
  }
  void Fill(std::uint8_t colour);
  // Marks a rectangle of the screen changed (for writers that set many pixels through
  // Row(), or that mark all they will set at once).
  void Touch(int x1, int y1, int x2, int y2) {
    // Mostly the rectangle last added holds it already: the rest of a glyph's strokes,
    // the rest of a row of glyphs.
    if (dirty_.empty() || !dirty_.back().Contains({x1, y1, x2, y2})) AddDirty({x1, y1, x2, y2});
  }
  std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * Stride(); }

  // The rectangles changed since the last call, and none from then on: at most
  // MaxDirtyRects, none of them overlapping or touching another.
  std::vector<Rect> TakeDirty();
  static constexpr std::size_t MaxDirtyRects = 8;

 private:
  std::size_t Stride() const { return static_cast<std::size_t>(width_); }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * Stride() + static_cast<std::size_t>(x);
  }
  void AddDirty(Rect r);
  void AllDirty();

  int width_ = 0, height_ = 0, colours_ = 2;
  std::vector<std::uint8_t> pixels_;
  std::vector<Rect> dirty_;  // the one added or grown last, last
};

// The one screen of the program (inline: every glyph drawn asks for it).
inline Framebuffer& Screen() {
  static Framebuffer screen;
  return screen;
}

// The RGB of a colour number in a mode of `colours` colours (EGA default palette;
// white on black in the two-colour modes).
std::uint32_t PaletteRgb(int colours, std::uint8_t colour);
