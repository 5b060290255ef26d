// The window: the framebuffer shown at about 4:3, as a CRT showed every mode.
#include "platform/video/video_window.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdio>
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
#include "platform/video/wayland_display.h"
#include "platform/video/window_canvas.h"
#include "platform/video/window_icon.h"
#include "platform/video/window_scaling.h"
#include "platform/video/x_display.h"

namespace {

class WindowVideo : public VideoBackend {
 public:
  WindowVideo(SDL_Window* window, std::unique_ptr<WindowCanvas> canvas)
      : window_(window), canvas_(std::move(canvas)) {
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
    if (DisplayLost() || compositorLost_) {
      canvas_.release();
      return;
    }
    canvas_.reset();
    SDL_DestroyWindow(window_);
  }

  // Each changed rectangle is worked out and sent on its own, all in one update.
  void Present(const Framebuffer& fb, const std::vector<Rect>& changed) override {
    fb_ = &fb;
    int width, height;
    if (!canvas_->Ready(width, height)) return;
    if (width != windowWidth_ || height != windowHeight_) {
      Redraw(width, height);
    } else {
      updates_.clear();
      for (const Rect& r : changed) {
        Rect area = scaling_.WindowRectOf(r);
        if (area.Empty()) continue;
        Show(area);
        updates_.push_back({area.X1, area.Y1, area.X2 - area.X1 + 1, area.Y2 - area.Y1 + 1});
      }
      if (!updates_.empty()) canvas_->Show(updates_);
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
          int width, height;
          if (canvas_->Ready(width, height)) Redraw(width, height);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          canvas_->Exposed();
        }
        break;
      // The compositor gone is a hang-up, as the X display's going is, not the close
      // button: the run ends at the next key read, where the document is rescued.
      case SDL_QUIT:
        if (WaylandConnectionLost(window_)) {
          std::fprintf(stderr, "zylk3: the connection to the compositor was lost\n");
          compositorLost_ = true;
          SignalsWakeWindow(nullptr);
          RequestEnd(SIGHUP);
        } else {
          input(e);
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
  void Redraw(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
    scaling_.Resize(fb_->Width(), fb_->Height(), width, height);
    canvas_->Clear();
    Show(scaling_.Picture());
    canvas_->Show({});
  }

  // Works out the window pixels of `area` on the canvas.
  void Show(const Rect& area) {
    std::size_t pitch;
    if (std::uint32_t* pixels = canvas_->Pixels(area, pitch)) {
      scaling_.Draw(*fb_, area, pixels, pitch);
      canvas_->Done();
    }
  }

  SDL_Window* window_;
  std::unique_ptr<WindowCanvas> canvas_;
  const Framebuffer* fb_ = nullptr;
  WindowScaling scaling_;
  int windowWidth_ = -1, windowHeight_ = -1;
  bool iconShown_ = false;
  bool compositorLost_ = false;
  std::vector<SDL_Rect> updates_;
};

// Real pixels to a pixel of a desktop of 96 dpi, as an X desktop's settings say: GDK_SCALE,
// which GTK's programs follow, or else X's Xft.dpi; 1 where neither says.
double XDensity() {
  const std::string gdk = Setting("GDK_SCALE");
  int scale = 0;
  auto [end, error] = std::from_chars(gdk.data(), gdk.data() + gdk.size(), scale);
  if (error == std::errc{} && end == gdk.data() + gdk.size() && scale >= 1) return scale;
  const double resources = XResourceDensity();
  return resources > 0 ? resources : 1;
}

// About 4:3, and never smaller than 640x480 real pixels, where each of the screen's 640
// columns still has a column of its own.
constexpr int MinimumWidth = 640, MinimumHeight = 480;

// Why no window can be shown, on stderr, with SDL's own reason where it gives one.
void CannotShow(const char* why) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string reason = SDL_GetError();
  std::fprintf(stderr, "zylk3: cannot show a window: %s on %s%s%s\n", why,
               driver ? driver : "this desktop", reason.empty() ? "" : ": ", reason.c_str());
}

// The first window's size in real pixels, each column of the screen's dots a whole number
// of them wide, on a desktop of `units` real pixels to one of its size.
SDL_Point FirstWindowSize(std::optional<int> asked, int units, double density) {
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(0, &desktop);
  const int width = Screen().Width() * FirstWindowScale(Screen().Width(), desktop.w * units,
                                                        desktop.h * units, density, asked);
  return {width, width * 3 / 4};
}

// On X the window is opened at its size: SDL waits to see a size changed later take.
SDL_Window* OpenXWindow() {
  const std::optional<int> asked = WindowScaleSetting();
  const SDL_Point size = FirstWindowSize(asked, 1, asked ? 1 : XDensity());
  SDL_Window* window = SDL_CreateWindow("zylk3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.x, size.y, SDL_WINDOW_RESIZABLE);
  if (window) SDL_SetWindowMinimumSize(window, MinimumWidth, MinimumHeight);
  return window;
}

// Where the desktop scales windows (Wayland), the window is sized in the desktop's
// scaled pixels and drawn in real ones, as many more as the scale of the output it is
// on: opened hidden until the scale is known.
SDL_Window* OpenScaledWindow() {
  SDL_Window* window = SDL_CreateWindow(
      "zylk3", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, MinimumWidth, MinimumHeight,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window) return nullptr;
  int sized = 0, real = 0, unused;
  SDL_GetWindowSize(window, &sized, &unused);
  SDL_GetWindowSizeInPixels(window, &real, &unused);
  const int units = std::max(1, real / std::max(1, sized));
  const SDL_Point size = FirstWindowSize(WindowScaleSetting(), units, units);
  SDL_SetWindowSize(window, size.x / units, size.y / units);
  SDL_SetWindowMinimumSize(window, (MinimumWidth + units - 1) / units,
                           (MinimumHeight + units - 1) / units);
  SDL_ShowWindow(window);
  return window;
}

// SDL's video, started once for the whole run: the look for a display and the window
// share it.
bool StartVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // On X the window's own pixels, changed a rectangle at a time: a 3D renderer behind
  // them would draw the whole window again for every changed cell.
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
  if (!VideoStarted()) {
    CannotShow("there is no display");
    return nullptr;
  }
  // X gives the window pixels of its own, which take a changed rectangle at a time.
  // Elsewhere (Wayland) SDL has window pixels only with a 3D renderer behind them, which
  // the hint declines: a renderer of the program's own shows the picture there.
  const bool ownPixels = std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
  SDL_Window* window = ownPixels ? OpenXWindow() : OpenScaledWindow();
  if (!window) {
    CannotShow("SDL opens none");
    return nullptr;
  }
  std::unique_ptr<WindowCanvas> canvas =
      ownPixels ? OpenSurfaceCanvas(window) : OpenTextureCanvas(window);
  if (!canvas) {
    CannotShow(ownPixels ? "SDL gives it no pixels" : "SDL has no renderer for it");
    SDL_DestroyWindow(window);
    return nullptr;
  }
  WatchDisplay(window);
  SDL_StartTextInput();
  return std::make_unique<WindowVideo>(window, std::move(canvas));
}
