// The window: the framebuffer shown at about 4:3, as a CRT showed every mode.
#include "platform/video/video_window.h"

#include <SDL.h>

#include <charconv>
#include <clocale>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/settings.h"
#include "platform/signal_wake.h"
#include "platform/video/framebuffer.h"
#include "platform/video/session_bus.h"
#include "platform/video/video.h"
#include "platform/video/window_icon.h"
#include "platform/video/window_scaling.h"
#include "platform/video/x_display.h"

namespace {

class WindowVideo : public VideoBackend {
 public:
  explicit WindowVideo(SDL_Window* window) : window_(window) {
    SignalsWakeWindow([] {
      SDL_Event e{};
      e.type = SDL_USEREVENT;
      SDL_PushEvent(&e);
    });
    open = this;
  }

  ~WindowVideo() override {
    open = nullptr;
    SignalsWakeWindow(nullptr);
    // A display that has gone takes no goodbye: SDL's other connection to it would
    // meet the loss and end the run at once.
    if (DisplayLost()) return;
    SDL_DestroyWindow(window_);
  }

  // Each changed rectangle is worked out and sent on its own, all in one update.
  void Present(const Framebuffer& fb, const std::vector<Rect>& changed) override {
    fb_ = &fb;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (surface->w != windowWidth_ || surface->h != windowHeight_) {
      Redraw(surface);
    } else {
      updates_.clear();
      for (const Rect& r : changed) {
        Rect area = scaling_.WindowRectOf(r);
        if (area.Empty()) continue;
        Show(surface, area);
        updates_.push_back({area.X1, area.Y1, area.X2 - area.X1 + 1, area.Y2 - area.Y1 + 1});
      }
      if (!updates_.empty())
        SDL_UpdateWindowSurfaceRects(window_, updates_.data(), static_cast<int>(updates_.size()));
    }
    // The icon's pictures are read once the first frame is on the screen, not before.
    if (!iconShown_) {
      iconShown_ = true;
      ShowWindowIcon(window_);
    }
  }

  // X takes a title in the encoding of the C library's locale, and SDL hands it over as
  // UTF-8: a UTF-8 locale for that moment alone lets "zylk3 — письмо.zy" through. The
  // rest of the run keeps the locale it started in, which the input method was opened
  // in.
  void SetTitle(const std::string& title) override {
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    SDL_SetWindowTitle(window_, title.c_str());
    std::setlocale(LC_CTYPE, locale.c_str());
  }

  // A wait without end is cut into waits of a second: once the display has gone, SDL's
  // wait finds its connection ready at every look and would go on looking to the end.
  void PumpEvents(int timeoutMs, WindowInput input) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeoutMs < 0 ? 1000 : timeoutMs)) return;
    do Handle(e, input);
    while (SDL_PollEvent(&e));
  }

  // The one window open, whose events the keyboard's waits take in.
  static inline WindowVideo* open = nullptr;

 private:
  void Handle(const SDL_Event& e, WindowInput input) {
    switch (e.type) {
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && fb_) {
          if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) Redraw(surface);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          SDL_UpdateWindowSurface(window_);
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
          bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          break;
        }
        input(e);
        break;
      default:
        input(e);
        break;
    }
  }

  // A new window size: the whole picture again, on black.
  void Redraw(SDL_Surface* surface) {
    windowWidth_ = surface->w;
    windowHeight_ = surface->h;
    scaling_.Resize(fb_->Width(), fb_->Height(), surface->w, surface->h);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    Show(surface, scaling_.Picture());
    SDL_UpdateWindowSurface(window_);
  }

  // Works out the window pixels of `area` into the window's surface. A window of 32-bit
  // 0xRRGGBB pixels takes them straight; any other is converted.
  void Show(SDL_Surface* surface, const Rect& area) {
    int w = area.X2 - area.X1 + 1, h = area.Y2 - area.Y1 + 1;
    auto* target = static_cast<std::uint8_t*>(surface->pixels) + area.Y1 * surface->pitch +
                   area.X1 * surface->format->BytesPerPixel;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
      scaling_.Draw(*fb_, area, reinterpret_cast<std::uint32_t*>(target),
                    static_cast<std::size_t>(surface->pitch / 4));
    } else {
      staging_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
      scaling_.Draw(*fb_, area, staging_.data(), static_cast<std::size_t>(w));
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, staging_.data(), w * 4,
                        surface->format->format, target, surface->pitch);
    }
  }

  SDL_Window* window_;
  const Framebuffer* fb_ = nullptr;
  WindowScaling scaling_;
  int windowWidth_ = -1, windowHeight_ = -1;
  bool iconShown_ = false;
  std::vector<std::uint32_t> staging_;
  std::vector<SDL_Rect> updates_;
};

// Real pixels to a pixel of a desktop of 96 dpi, as an X desktop's settings say: GDK_SCALE,
// which GTK's programs follow, or else X's Xft.dpi; 1 where neither says.
double XDensity() {
  if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") return 1;
  const std::string gdk = Setting("GDK_SCALE");
  int scale = 0;
  auto [end, error] = std::from_chars(gdk.data(), gdk.data() + gdk.size(), scale);
  if (error == std::errc{} && end == gdk.data() + gdk.size() && scale >= 1) return scale;
  const double resources = XResourceDensity();
  return resources > 0 ? resources : 1;
}

// SDL's video, started once for the whole run: the look for a display and the window
// share it.
bool StartVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's own pixels, changed a rectangle at a time: a 3D renderer behind them
  // would draw the whole window again for every changed cell.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Without a display SDL falls back to drivers that show nothing: a window there
  // would wait for keys that nobody can type.
  std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver != "offscreen" && driver != "dummy") return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

bool VideoStarted() {
  static const bool started = [] {
    NoBusStarted guard;
    return StartVideo();
  }();
  return started;
}

}  // namespace

bool PumpWindowEvents(int timeoutMs, WindowInput input) {
  if (!WindowVideo::open) return false;
  WindowVideo::open->PumpEvents(timeoutMs, input);
  return true;
}

bool DisplayAvailable() {
  return VideoStarted();
}

std::unique_ptr<VideoBackend> OpenWindowVideo() {
  if (!VideoStarted()) return nullptr;
  // About 4:3, each column of the screen's dots a whole number of real pixels wide, and
  // never smaller than 640x480, where each of the screen's 640 columns still has a
  // column of its own.
  constexpr int MinimumWidth = 640, MinimumHeight = 480;
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(0, &desktop);
  std::optional<int> asked = WindowScaleSetting();
  int width = Screen().Width() * FirstWindowScale(Screen().Width(), desktop.w, desktop.h,
                                                  asked ? 1 : XDensity(), asked);
  SDL_Window* window = SDL_CreateWindow("zylk3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, width * 3 / 4, SDL_WINDOW_RESIZABLE);
  if (!window) return nullptr;
  SDL_SetWindowMinimumSize(window, MinimumWidth, MinimumHeight);
  WatchDisplay(window);
  SDL_StartTextInput();
  return std::make_unique<WindowVideo>(window);
}
