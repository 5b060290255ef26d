#include "platform/video/window_icon.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <png.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

constexpr int IconSizes[] = {ZYLK3_ICON_SIZES};

// The icon of one size that the build draws beside the program (icons/SIZE/), or that
// the package installs in the icon theme, two levels above PREFIX/lib/zylk3.
std::vector<std::string> IconPaths(int size) {
  char self[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string program(self, static_cast<std::size_t>(n));
  std::string dir = program.substr(0, program.rfind('/') + 1), s = std::to_string(size);
  return {dir + "icons/" + s + "/zylk3.png",
          dir + "../../share/icons/hicolor/" + s + "x" + s + "/apps/zylk3.png"};
}

// Appends the icon of that size as _NET_WM_ICON holds it: its width, its height, then
// its pixels as 0xAARRGGBB, each in a long, as Xlib takes 32-bit properties.
bool AppendIcon(int size, std::vector<unsigned long>& icon) {
  for (const std::string& path : IconPaths(size)) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) continue;
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(PNG_IMAGE_SIZE(image) / 4);
    bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!read) continue;
    icon.push_back(image.width);
    icon.push_back(image.height);
    // BGRA bytes read little-endian are 0xAARRGGBB.
    icon.insert(icon.end(), pixels.begin(), pixels.end());
    return true;
  }
  return false;
}

}  // namespace

void ShowWindowIcon(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  std::vector<unsigned long> icon;
  for (int size : IconSizes) AppendIcon(size, icon);
  if (icon.empty()) return;
  Display* display = info.info.x11.display;
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(icon.data()),
                  static_cast<int>(icon.size()));
  XFlush(display);
}
