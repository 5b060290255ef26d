// The window's picture worked out from the framebuffer, without a display: the main
// screen with a page of full lines (real glyphs, the chart and the legend), scaled to
// the whole window, and the parts of it that keys change. "per_pixel" is the time per window
// pixel worked out.
#include <benchmark/benchmark.h>

#include "edit_session.h"
#include "platform/video/framebuffer.h"
#include "platform/video/window_scaling.h"

namespace {

// The 32-line main screen (640 by 350) with a page of full lines, as a window of
// `width` by `height` shows it; `area` picks the framebuffer pixels worked out.
void Scaled(benchmark::State& state, int width, int height, Rect area) {
  LoopState loop;
  StartWithFullLines(Vga32, loop, 40);
  WindowScaling scaling;
  scaling.Resize(Screen().Width(), Screen().Height(), width, height);
  Rect window = area.Empty() ? scaling.Picture() : scaling.WindowRectOf(area);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  std::uint32_t* origin = pixels.data() +
                          static_cast<std::size_t>(window.Y1) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(window.X1);
  for (auto _ : state) {
    scaling.Draw(Screen(), window, origin, static_cast<std::size_t>(width));
    benchmark::DoNotOptimize(pixels.data());
  }
  double count = (window.X2 - window.X1 + 1) * (window.Y2 - window.Y1 + 1);
  state.counters["per_pixel"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The picture in a 1920x1080 window (1440x1080 of it) and in the window as it opens on
// such a desktop (1080x810).
BENCHMARK_CAPTURE(Scaled, whole_picture_1920x1080, 1920, 1080, Rect{})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scaled, whole_picture_1080x810, 1080, 810, Rect{})->Unit(benchmark::kMicrosecond);
// One glyph cell (14 by 10 framebuffer pixels) and the page's 32 rows, at 1920x1080.
BENCHMARK_CAPTURE(Scaled, one_cell_1920x1080, 1920, 1080, Rect{131, 90, 144, 99})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scaled, page_1920x1080, 1920, 1080, Rect{0, 0, 639, 32 * 9})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
