#include <cstring>

#include "platform/video/window_canvas.h"

namespace {

// The window's own pixels, changed a rectangle at a time: a 3D renderer behind them
// would draw the whole window again for every changed cell. A surface of 32-bit
// 0xRRGGBB pixels takes the picture straight; any other is converted. Nothing is sent
// before the window is first exposed: X asks for the picture of a window as it comes
// up, a request taken in at the wait for a key just after the first frame is drawn, and
// a frame sent before it as well would cross to the X server twice.
class SurfaceCanvas : public WindowCanvas {
 public:
  explicit SurfaceCanvas(SDL_Window* window) : window_(window) {}

  bool Ready(int& width, int& height) override {
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return false;
    width = surface_->w;
    height = surface_->h;
    return true;
  }

  void Clear() override { SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0)); }

  std::uint32_t* Pixels(const Rect& area, std::size_t& pitch) override {
    area_ = area;
    target_ = static_cast<std::uint8_t*>(surface_->pixels) + area.Y1 * surface_->pitch +
              area.X1 * surface_->format->BytesPerPixel;
    if (surface_->format->format == SDL_PIXELFORMAT_RGB888) {
      pitch = static_cast<std::size_t>(surface_->pitch / 4);
      return reinterpret_cast<std::uint32_t*>(target_);
    }
    pitch = static_cast<std::size_t>(area.X2 - area.X1 + 1);
    staging_.resize(pitch * static_cast<std::size_t>(area.Y2 - area.Y1 + 1));
    return staging_.data();
  }

  void Done() override {
    if (surface_->format->format == SDL_PIXELFORMAT_RGB888) return;
    int w = area_.X2 - area_.X1 + 1, h = area_.Y2 - area_.Y1 + 1;
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, staging_.data(), w * 4,
                      surface_->format->format, target_, surface_->pitch);
  }

  void Show(const std::vector<SDL_Rect>& changed) override {
    if (!exposed_) return;
    if (changed.empty()) {
      SDL_UpdateWindowSurface(window_);
    } else {
      SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
    }
  }

  void Exposed() override {
    exposed_ = true;
    Show({});
  }

 private:
  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;
  Rect area_;
  std::uint8_t* target_ = nullptr;
  std::vector<std::uint32_t> staging_;
  bool exposed_ = false;
};

}  // namespace

std::unique_ptr<WindowCanvas> OpenSurfaceCanvas(SDL_Window* window) {
  auto canvas = std::make_unique<SurfaceCanvas>(window);
  int width, height;
  if (!canvas->Ready(width, height)) return nullptr;
  return canvas;
}
