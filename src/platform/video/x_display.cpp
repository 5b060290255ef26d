#include "platform/video/x_display.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/signal_wake.h"

namespace {

// The dots an inch of a desktop at density 1.
constexpr double BaseDpi = 96;

Display* display = nullptr;
std::atomic<bool> lost{false};

// X's own handlers would end the process here with exit code 1. Returning from both
// instead leaves the window's connection marked broken, so that every later call on it
// returns at once, and the key read that comes next ends the run as a hang-up would.
int OnDisplayError(Display* broken) {
  if (broken == display && !lost.exchange(true))
    std::fprintf(stderr, "zylk3: the connection to the display was lost\n");
  return 0;
}

// No more events go to the window: SDL would carry their wake over a connection of its
// own to the same display, meet the loss there and end the run.
void OnDisplayLost(Display*, void*) {
  SignalsWakeWindow(nullptr);
  RequestEnd(SIGHUP);
}

}  // namespace

double XResourceDensity() {
  Display* own = XOpenDisplay(nullptr);
  if (!own) return 0;
  double dpi = 0;
  if (const char* resources = XResourceManagerString(own)) {
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
      dpi = std::strtod(value.addr, nullptr);
    XrmDestroyDatabase(database);
  }
  XCloseDisplay(own);
  return dpi > 0 ? dpi / BaseDpi : 0;
}

void WatchDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  display = info.info.x11.display;
  XSetIOErrorHandler(OnDisplayError);
  XSetIOErrorExitHandler(display, OnDisplayLost, nullptr);
}

bool DisplayLost() {
  return lost.load();
}

bool ClipboardOwned() {
  return display && !DisplayLost() &&
         XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False)) != None;
}
