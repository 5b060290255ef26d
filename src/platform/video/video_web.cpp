// The page's canvas: one canvas pixel for each screen pixel; the page scales it to the
// monitor's shape. Graphics on, the canvas takes the place of the text screen.
#include <vector>

#include "platform/host.h"
#include "platform/page.h"
#include "platform/video/framebuffer.h"

namespace {

class PageVideo : public VideoBackend {
 public:
  PageVideo() { PageOpenScreen(Screen().Width(), Screen().Height()); }
  // The page keeps the last screen after the run, so what was drawn since the last wait
  // for a key (a run ended by its key script, say) is shown first.
  ~PageVideo() override {
    std::vector<Rect> changed = Screen().TakeDirty();
    if (!changed.empty()) Present(Screen(), changed);
    PageCloseScreen();
  }

  // Each changed rectangle goes to the canvas on its own, as the window sends its own.
  void Present(const Framebuffer& fb, const std::vector<Rect>& changed) override {
    // The canvas takes the bytes R, G, B, A in memory order.
    std::uint32_t colours[16];
    for (int c = 0; c < 16; ++c) {
      std::uint32_t rgb = PaletteRgb(fb.Colours(), static_cast<std::uint8_t>(c));
      colours[c] = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    }
    for (const Rect& r : changed) {
      int w = r.X2 - r.X1 + 1, h = r.Y2 - r.Y1 + 1;
      rgba_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
      std::uint32_t* out = rgba_.data();
      for (int y = r.Y1; y <= r.Y2; ++y) {
        const std::uint8_t* row =
            fb.Pixels().data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.Width());
        for (int x = r.X1; x <= r.X2; ++x) *out++ = colours[row[x] & 15];
      }
      PagePutPixels(rgba_.data(), r.X1, r.Y1, w, h);
    }
  }

  void SetTitle(const std::string& title) override { PageSetTitle(title.c_str()); }

 private:
  std::vector<std::uint32_t> rgba_;
};

}  // namespace

bool DisplayAvailable() {
  return true;
}

std::unique_ptr<VideoBackend> OpenWindowVideo() {
  return std::make_unique<PageVideo>();
}
