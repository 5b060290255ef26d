// How the framebuffer is shown in a window of any size: at about 4:3, as a CRT showed
// every mode, each window pixel the colour of the framebuffer pixel under it, or, where
// the edge between two falls inside it, the two mixed by how much of it each covers: so
// every dot row is as tall as every other, and only the rows and columns an edge falls
// in are blends. Only the window pixels that a change reaches are worked out again: each
// framebuffer row once across the window, from tables made once per window size; a
// window row is then a copy of one such row, or two blended.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/video/framebuffer.h"

// The window's first size, as a scale: each column of the screen's dots that many real
// pixels wide, so that no column is a blend of two (the window screenWidth * scale real
// pixels wide, at 4:3; its rows blend only where 4:3 makes them). `asked` (ZYLK3_SCALE)
// holds as far as the desktop, in real pixels, takes the window whole; otherwise two
// real pixels for each unit of the desktop's density (real pixels to one of a screen of
// 96 dpi), as far as nine tenths of the desktop take the window. Never less than one.
int FirstWindowScale(int screenWidth, int desktopWidth, int desktopHeight, double density,
                     std::optional<int> asked);

class WindowScaling {
 public:
  // The framebuffer's size and the window's, in pixels.
  void Resize(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

  // The picture's place in the window (the rest is black).
  Rect Picture() const { return picture_; }
  // The window pixels that show any of the framebuffer pixels of `changed`.
  Rect WindowRectOf(const Rect& changed) const;
  // Works out the window pixels of `area` (inside the picture) into `out`, one 0xRRGGBB
  // word a pixel, row by row, `pitch` words from one row to the next.
  void Draw(const Framebuffer& fb, const Rect& area, std::uint32_t* out, std::size_t pitch);

 private:
  // For each window column (row) of the picture: the two framebuffer columns (rows)
  // it covers and how much of it the second covers, in 256ths.
  struct Sample {
    int First, Second, Weight;
  };
  static std::vector<Sample> Samples(int screen, int window);
  void MakeColourTables(int colours);
  // Framebuffer row `y` scaled across the window columns of `area`.
  const std::uint32_t* ScaledRow(const Framebuffer& fb, const Rect& area, int y);

  Rect picture_;
  std::vector<Sample> columns_, rows_;
  // For each window column: its two framebuffer columns and the offset of its colour
  // table, which gives the window pixel of every pair of colours (16 * first + second).
  // Columns of the same weight share a table; those that repeat a pixel, the first.
  struct Column {
    std::uint16_t First, Second;
    std::uint32_t Table;
  };
  std::vector<Column> columnTables_;
  std::vector<int> tableWeights_;
  std::vector<std::uint32_t> colourTables_;
  int tableColours_ = 0;  // the colour count the tables were made for, 0 for none
  // The last two framebuffer rows scaled across, which the next window rows blend.
  struct Line {
    int Y = -1;
    std::vector<std::uint32_t> Pixels;
  } lines_[2];
};
