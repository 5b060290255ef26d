#include "platform/video/framebuffer.h"

#include <algorithm>
#include <array>

void Framebuffer::Reset(int width, int height, int colours) {
  width_ = width;
  height_ = height;
  colours_ = colours;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  dirty_ = {};
  if (width > 0 && height > 0) dirty_.Add(0, 0, width - 1, height - 1);
}

void Framebuffer::Fill(std::uint8_t colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
  if (width_ > 0 && height_ > 0) dirty_.Add(0, 0, width_ - 1, height_ - 1);
}

Rect Framebuffer::TakeDirty() {
  Rect r = dirty_;
  dirty_ = {};
  return r;
}

Framebuffer& Screen() {
  static Framebuffer screen;
  return screen;
}

std::uint32_t PaletteRgb(int colours, std::uint8_t colour) {
  static constexpr std::array<std::uint32_t, 16> ega = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  if (colours == 2) return colour ? 0xFFFFFF : 0x000000;
  return ega[colour & 15];
}
