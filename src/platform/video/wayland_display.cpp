/*
 * Detects a dead compositor connection from the error that libwayland keeps on the display.
 */
#include "platform/video/wayland_display.h"

#include <SDL_syswm.h>
#include <wayland-client-core.h>

bool WaylandConnectionLost(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL needs the version filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
  return wl_display_get_error(info.info.wl.display) != 0;
}
