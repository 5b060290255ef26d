/*
 * Holds the screen's pixels with a short list of the rectangles that changed, and maps colour
 * numbers to RGB. AddDirty joins neighbours and caps the list, and TakeDirty hands it over and
 * leaves it empty. Reset and Fill replace it with one rectangle for the whole screen.
 */
#include "platform/video/framebuffer.h"

#include <algorithm>
#include <array>

namespace {

// Whether two rectangles overlap or share an edge or a corner.
bool Touching(const Rect& a, const Rect& b) {
  // Corners are inclusive, hence the + 1: a rectangle ending at X2 = 7 touches one starting at 8,
  // but not one starting at 9.
  return a.X1 <= b.X2 + 1 && b.X1 <= a.X2 + 1 && a.Y1 <= b.Y2 + 1 && b.Y1 <= a.Y2 + 1;
}

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.X1, b.X1), std::min(a.Y1, b.Y1), std::max(a.X2, b.X2), std::max(a.Y2, b.Y2)};
}

long Area(const Rect& r) {
  return static_cast<long>(r.X2 - r.X1 + 1) * (r.Y2 - r.Y1 + 1);
}

}  // namespace

void Framebuffer::Reset(int width, int height, int colours) {
  width_ = width;
  height_ = height;
  colours_ = colours;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  AllDirty();
}

void Framebuffer::Fill(std::uint8_t colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
  AllDirty();
}

void Framebuffer::AllDirty() {
  dirty_.clear();
  if (width_ > 0 && height_ > 0) dirty_.push_back({0, 0, width_ - 1, height_ - 1});
}

void Framebuffer::AddDirty(Rect r) {
  // What it overlaps or touches becomes part of it, until it stands apart from the rest.
  for (std::size_t i = 0; i < dirty_.size();) {
    if (Touching(dirty_[i], r)) {
      r = Union(r, dirty_[i]);
      dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(i));
      // The grown rectangle may now reach entries already passed over, so the scan starts again.
      i = 0;
    } else {
      ++i;
    }
  }
  dirty_.push_back(r);
  if (dirty_.size() <= MaxDirtyRects) return;
  // One too many: the two whose union adds the fewest unchanged pixels become one.
  std::size_t first = 0, second = 1;
  // Entries stand apart, so a union never adds less than 0 and -1 can mean that no pair was tried
  // yet.
  long least = -1;
  for (std::size_t i = 0; i < dirty_.size(); ++i)
    for (std::size_t j = i + 1; j < dirty_.size(); ++j) {
      // Two 8 by 8 squares with left edges at 0 and 20 on the same rows: 28 * 8 - 64 - 64 = 96
      // pixels added.
      long added = Area(Union(dirty_[i], dirty_[j])) - Area(dirty_[i]) - Area(dirty_[j]);
      if (least < 0 || added < least) {
        least = added;
        first = i;
        second = j;
      }
    }
  Rect merged = Union(dirty_[first], dirty_[second]);
  // `second` is the larger index, so erasing it first leaves `first` valid.
  dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(second));
  dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(first));
  // The union may touch other entries, so it is added like a new one. Nine entries have become
  // seven, so this call cannot exceed the cap again.
  AddDirty(merged);
}

std::vector<Rect> Framebuffer::TakeDirty() {
  std::vector<Rect> taken;
  taken.swap(dirty_);
  return taken;
}

std::uint32_t PaletteRgb(int colours, std::uint8_t colour) {
  static constexpr std::array<std::uint32_t, 16> ega = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  if (colours == 2) return colour ? 0xFFFFFF : 0x000000;
  return ega[colour & 15];
}
