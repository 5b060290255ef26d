// The page's canvas: one canvas pixel for each screen pixel; the page scales it to the
// monitor's shape. Graphics on, the canvas takes the place of the text screen.
#include <vector>

#include "platform/keyboard/keyboard_web.h"
#include "platform/page.h"
#include "platform/video/video_backend.h"

namespace {

class PageVideo : public VideoBackend {
 public:
  PageVideo() { PageOpenScreen(Screen().Width(), Screen().Height()); }
  ~PageVideo() override { PageCloseScreen(); }

  void Present(const Framebuffer& fb, const Rect& changed) override {
    int w = changed.X2 - changed.X1 + 1, h = changed.Y2 - changed.Y1 + 1;
    rgba_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::uint32_t* out = rgba_.data();
    for (int y = changed.Y1; y <= changed.Y2; ++y)
      for (int x = changed.X1; x <= changed.X2; ++x) {
        // The canvas takes the bytes R, G, B, A in memory order.
        std::uint32_t rgb = PaletteRgb(fb.Colours(), fb.At(x, y));
        *out++ = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
      }
    PagePutPixels(rgba_.data(), changed.X1, changed.Y1, w, h);
  }

  void SetTitle(const std::string& title) override { PageSetTitle(title.c_str()); }

  // The page's keys are its own events, not the SDL ones that `input` takes.
  bool PumpEvents(int timeoutMs, WindowInput) override {
    PumpPageKeys(timeoutMs);
    return true;
  }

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
