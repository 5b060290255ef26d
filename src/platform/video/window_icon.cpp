/*
 * Derives two PNG paths from the running program's own path and gives SDL the first that decodes
 * as the window's icon. A missing or broken file passes the turn to the next.
 */
#include "platform/video/window_icon.h"

#include <SDL.h>
#include <png.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// The 48-pixel icon that the build draws beside the program (icons/48/), or that the
// package installs in the icon theme, two levels above PREFIX/lib/zylk3.
std::vector<std::string> IconPaths() {
  char self[PATH_MAX];
  // readlink writes no closing zero, so the length it returns bounds the string; a failure yields
  // no paths at all.
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string program(self, static_cast<std::size_t>(n));
  std::string dir = program.substr(0, program.rfind('/') + 1);
  return {dir + "icons/48/zylk3.png", dir + "../../share/icons/hicolor/48x48/apps/zylk3.png"};
}

}  // namespace

void ShowWindowIcon(SDL_Window* window) {
  for (const std::string& path : IconPaths()) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) continue;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!read) continue;
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    // The surface borrows the vector's pixels, so it is freed before they go; SDL keeps a copy of
    // its own.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return;
  }
}
