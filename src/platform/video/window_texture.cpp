/*
 * Keeps the window's picture in a texture behind an SDL renderer. Ready comes first, and again
 * after a size change, since it makes the texture that the other calls use. Each Pixels that
 * returns a pointer is then paired with one Done, and Show brings the result to the window.
 */
#include <algorithm>

#include "platform/video/window_canvas.h"

namespace {

// A streaming texture of the window's real size, the changed rectangles written into it,
// copied whole to the window at each present: a renderer draws every frame anew.
class TextureCanvas : public WindowCanvas {
 public:
  explicit TextureCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}
  // The canvas owns the renderer; the texture was made by it, so it goes first.
  ~TextureCanvas() override {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }

  bool Ready(int& width, int& height) override {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    // At an unchanged size the texture keeps its picture. After a failed creation texture_ is
    // null, so the next call tries again.
    if (texture_ && width == width_ && height == height_) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    width_ = width;
    height_ = height;
    return texture_ != nullptr;
  }

  void Clear() override {
    std::size_t pitch;
    std::uint32_t* pixels = Pixels({0, 0, width_ - 1, height_ - 1}, pitch);
    if (!pixels) return;
    for (int y = 0; y < height_; ++y, pixels += pitch)
      std::fill_n(pixels, static_cast<std::size_t>(width_), 0u);
    Done();
  }

  // Locked memory is write-only and need not hold the old picture, so the caller must fill the
  // whole of `area` before Done.
  std::uint32_t* Pixels(const Rect& area, std::size_t& pitch) override {
    SDL_Rect rect{area.X1, area.Y1, area.X2 - area.X1 + 1, area.Y2 - area.Y1 + 1};
    void* pixels = nullptr;
    int bytes = 0;
    if (SDL_LockTexture(texture_, &rect, &pixels, &bytes) != 0) return nullptr;
    pitch = static_cast<std::size_t>(bytes / 4);
    return static_cast<std::uint32_t*>(pixels);
  }

  void Done() override { SDL_UnlockTexture(texture_); }

  void Show(const std::vector<SDL_Rect>&) override {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void Exposed() override { Show({}); }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<WindowCanvas> OpenTextureCanvas(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return nullptr;
  auto canvas = std::make_unique<TextureCanvas>(renderer);
  int width, height;
  // On failure the canvas's destructor frees the renderer.
  if (!canvas->Ready(width, height)) return nullptr;
  return canvas;
}
