// How the framebuffer is shown in a window of any size: at about 4:3, as a CRT showed
// every mode, scaled by whole numbers first (so that every dot row is as tall as every
// other) and then smoothly to the window. Only the window pixels that a change reaches
// are worked out again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/framebuffer.h"

class WindowScaling {
 public:
  // The framebuffer's size and the window's, in pixels.
  void Resize(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

  // The picture's place in the window (the rest is black).
  Rect Picture() const { return picture_; }
  // The window pixels that show any of the framebuffer pixels of `changed`.
  Rect WindowRectOf(const Rect& changed) const;
  // Works out the window pixels of `area` (inside the picture) into `out`, one 0xRRGGBB
  // word a pixel, row by row, `area`'s width a row.
  void Draw(const Framebuffer& fb, const Rect& area, std::vector<std::uint32_t>& out) const;

 private:
  // For each window column (row) of the picture: the two framebuffer columns (rows)
  // it lies between and how far towards the second, in 256ths.
  struct Sample {
    int First, Second, Weight;
  };
  static std::vector<Sample> Samples(int screen, int scaled, int window);

  Rect picture_;
  std::vector<Sample> columns_, rows_;
};
