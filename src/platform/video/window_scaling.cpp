#include "platform/video/window_scaling.h"

#include <algorithm>

namespace {

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>((ca * (256 - weight) + cb * weight) >> 8) << shift;
  }
  return out;
}

}  // namespace

std::vector<WindowScaling::Sample> WindowScaling::Samples(int screen, int scaled, int window) {
  // Window pixel x samples the whole-number scaled picture at its centre, in 256ths.
  std::vector<Sample> samples(static_cast<std::size_t>(window));
  const int factor = scaled / screen;
  for (int x = 0; x < window; ++x) {
    long position = (2L * x + 1) * scaled * 256 / (2L * window) - 128;
    position = std::max(position, 0L);
    int first = static_cast<int>(position >> 8);
    int second = std::min(first + 1, scaled - 1);
    samples[static_cast<std::size_t>(x)] = {first / factor, second / factor,
                                            static_cast<int>(position & 255)};
  }
  return samples;
}

void WindowScaling::Resize(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
  int dw = std::min(windowWidth, windowHeight * 4 / 3),
      dh = std::min(windowHeight, windowWidth * 3 / 4);
  dw = std::max(dw, 1);
  dh = std::max(dh, 1);
  picture_ = {(windowWidth - dw) / 2, (windowHeight - dh) / 2, 0, 0};
  picture_.X2 = picture_.X1 + dw - 1;
  picture_.Y2 = picture_.Y1 + dh - 1;
  int kx = std::max(1, dw / screenWidth), ky = std::max(1, dh / screenHeight);
  columns_ = Samples(screenWidth, screenWidth * kx, dw);
  rows_ = Samples(screenHeight, screenHeight * ky, dh);
}

Rect WindowScaling::WindowRectOf(const Rect& changed) const {
  if (changed.Empty() || columns_.empty()) return {};
  auto first = [](const std::vector<Sample>& s, int from) {
    return static_cast<int>(
        std::partition_point(s.begin(), s.end(), [&](const Sample& a) { return a.Second < from; }) -
        s.begin());
  };
  auto last = [](const std::vector<Sample>& s, int to) {
    return static_cast<int>(std::partition_point(s.begin(), s.end(),
                                                 [&](const Sample& a) { return a.First <= to; }) -
                            s.begin()) -
           1;
  };
  Rect r{first(columns_, changed.X1), first(rows_, changed.Y1), last(columns_, changed.X2),
         last(rows_, changed.Y2)};
  if (r.Empty()) return {};
  return {r.X1 + picture_.X1, r.Y1 + picture_.Y1, r.X2 + picture_.X1, r.Y2 + picture_.Y1};
}

void WindowScaling::Draw(const Framebuffer& fb, const Rect& area,
                         std::vector<std::uint32_t>& out) const {
  out.resize(static_cast<std::size_t>(area.X2 - area.X1 + 1) *
             static_cast<std::size_t>(area.Y2 - area.Y1 + 1));
  std::uint32_t palette[16];
  for (int c = 0; c < 16; ++c) palette[c] = PaletteRgb(fb.Colours(), static_cast<std::uint8_t>(c));
  auto rgb = [&](int x, int y) { return palette[fb.At(x, y) & 15]; };
  std::uint32_t* pixel = out.data();
  for (int wy = area.Y1; wy <= area.Y2; ++wy) {
    const Sample& row = rows_[static_cast<std::size_t>(wy - picture_.Y1)];
    for (int wx = area.X1; wx <= area.X2; ++wx) {
      const Sample& column = columns_[static_cast<std::size_t>(wx - picture_.X1)];
      std::uint32_t top =
          Blend(rgb(column.First, row.First), rgb(column.Second, row.First), column.Weight);
      std::uint32_t bottom =
          Blend(rgb(column.First, row.Second), rgb(column.Second, row.Second), column.Weight);
      *pixel++ = Blend(top, bottom, row.Weight);
    }
  }
}
