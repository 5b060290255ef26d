// The window: the framebuffer shown at about 4:3, as a CRT showed every mode.
#include <SDL.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/keyboard_window.h"
#include "platform/video_backend.h"

namespace {

// Draws in two steps: Upload writes changed pixels into frame_, and Render enlarges frame_ into
// scaled_ and that into the window. Because frame_ keeps the whole picture, Handle can render
// again without a framebuffer at hand. The object owns the window, renderer and textures it is
// given, and the started video subsystem with them.
class WindowVideo : public VideoBackend {
 public:
  WindowVideo(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* frame, int width, int height)
      : window_(window), renderer_(renderer), frame_(frame), width_(width), height_(height) {}

  // Textures belong to the renderer and the renderer to the window, so they go in the reverse
  // order of their making.
  ~WindowVideo() override {
    if (scaled_) SDL_DestroyTexture(scaled_);
    SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Present(const Framebuffer& fb, const Rect& changed) override {
    Upload(fb, changed);
    Render();
  }

  bool PumpEvents(int timeoutMs) override {
    SDL_Event e;
    // A negative timeout waits an hour at most, and running out of time also returns true, so the
    // result does not tell whether an event came.
    if (!SDL_WaitEventTimeout(&e, timeoutMs < 0 ? 1000 * 3600 : timeoutMs)) return true;
    // The event that ended the wait is handled first, then whatever else is queued, without
    // waiting again.
    do Handle(e);
    while (SDL_PollEvent(&e));
    return true;
  }

 private:
  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        WindowCloseRequested();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          Render();
        break;
      case SDL_KEYDOWN:
        // F11 stays here and never reaches WindowKeyEvent. The change of size comes back as a
        // window event, which renders the picture anew.
        if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
          bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          break;
        }
        WindowKeyEvent(e);
        break;
      default:
        WindowKeyEvent(e);
        break;
    }
  }

  void Upload(const Framebuffer& fb, const Rect& r) {
    // Both corners belong to the rectangle: X1 = 8 and X2 = 15 make 8 pixels, so 32 bytes a row.
    int w = r.X2 - r.X1 + 1, h = r.Y2 - r.Y1 + 1;
    staging_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::uint32_t* out = staging_.data();
    // Rows are packed without gaps, as the pitch of w * 4 below expects; the top byte makes each
    // pixel opaque.
    for (int y = r.Y1; y <= r.Y2; ++y)
      for (int x = r.X1; x <= r.X2; ++x)
        *out++ = 0xFF000000u | PaletteRgb(fb.Colours(), fb.At(x, y));
    SDL_Rect rect{r.X1, r.Y1, w, h};
    SDL_UpdateTexture(frame_, &rect, staging_.data(), w * 4);
  }

  // Whole-number scaling first keeps every dot row the same height; the last step to
  // the window's size is smooth.
  void Render() {
    int ww = 0, wh = 0;
    // The renderer's size in real pixels, which on a high-density display can exceed the window's
    // nominal size.
    SDL_GetRendererOutputSize(renderer_, &ww, &wh);
    int dw = std::min(ww, wh * 4 / 3), dh = std::min(wh, ww * 3 / 4);
    // For a 640x350 frame in a 1440x1080 picture the factors are 2 and 3, a texture of 1280x1050.
    // The minimum of 1 keeps the texture from having no size in a small window.
    int kx = std::max(1, dw / width_), ky = std::max(1, dh / height_);
    // The texture is kept while the factors stand. If making it fails, scaled_ is null and the
    // next Render tries again.
    if (!scaled_ || kx != kx_ || ky != ky_) {
      if (scaled_) SDL_DestroyTexture(scaled_);
      scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  width_ * kx, height_ * ky);
      if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
      kx_ = kx;
      ky_ = ky;
    }
    SDL_Rect dest{(ww - dw) / 2, (wh - dh) / 2, dw, dh};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Where the renderer cannot draw into a texture, the frame goes to the window in one step,
    // without the smoothing.
    if (scaled_ && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
      SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
      // The target has to be the window again before the clear, which would otherwise wipe the
      // picture just enlarged. Clearing blackens the borders around it.
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, scaled_, nullptr, &dest);
    } else {
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, frame_, nullptr, &dest);
    }
    SDL_RenderPresent(renderer_);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* frame_;
  SDL_Texture* scaled_ = nullptr;
  int width_, height_, kx_ = 0, ky_ = 0;
  std::vector<std::uint32_t> staging_;
};

// On true the subsystem is left running and the caller has to quit it; on false nothing is left to
// undo.
bool InitVideoSubsystem() {
  // Set before SDL starts, which would otherwise catch SIGINT and SIGTERM and turn them into quit
  // events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Without a display SDL falls back to drivers that show nothing: a window there
  // would wait for keys that nobody can type.
  std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver != "offscreen" && driver != "dummy") return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

}  // namespace

bool DisplayAvailable() {
  if (!InitVideoSubsystem()) return false;
  // SDL counts the starts of a subsystem, so this ends just the one made here and an open window
  // keeps its own.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

std::unique_ptr<VideoBackend> OpenWindowVideo(int width, int height) {
  if (!InitVideoSubsystem()) return nullptr;
  // About 4:3, as large as fits comfortably on the desktop.
  int h = 720;
  SDL_DisplayMode desktop;
  // A desktop 1080 high gives a window of 1080x810; one 2160 high is held to 1440x1080.
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) h = std::clamp(desktop.h * 3 / 4, 400, 1080);
  SDL_Window* window =
      SDL_CreateWindow("zylk3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, h * 4 / 3, h,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* frame = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                    SDL_TEXTUREACCESS_STREAMING, width, height)
                                : nullptr;
  // Each step is skipped once one before it failed, so this single test covers all three and
  // releases what was made.
  if (!frame) {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Whole-number enlargement must repeat pixels exactly; smoothing is left to scaled_.
  SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
  SDL_StartTextInput();
  return std::make_unique<WindowVideo>(window, renderer, frame, width, height);
}
