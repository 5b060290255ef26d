/*
 * Chooses the graphics driver and mode to report from a setting, with vga for an unset one. The
 * answer starts as not detected and stays so for "none", for an unknown name, or when a window is
 * demanded and there is none.
 */
#include <cstdio>
#include <string>
#include <utility>

#include "platform/graphics/graphics.h"
#include "platform/settings.h"
#include "platform/video/video.h"

namespace {

struct Adapter {
  const char* Name;
  std::int16_t Driver, Mode;  // the mode detection reports: the adapter's best
};

// A mode here need not be one InitGraph serves: vga reports 2, while InitGraph knows 0 and 1.
constexpr Adapter Adapters[] = {
    {"cga", CGA, 4},         {"mcga", MCGA, 5},     {"ega", EGA, 1}, {"ega64", EGA64, 1},
    {"egamono", EGAMono, 3}, {"herc", HercMono, 0}, {"vga", VGA, 2}, {"ibm8514", IBM8514, 0},
    {"att400", ATT400, 5},   {"pc3270", PC3270, 0},
};

}  // namespace

void DetectGraph(std::int16_t& driver, std::int16_t& mode) {
  driver = grNotDetected;
  mode = 0;
  if (VideoSetting() == VideoKind::Window && !WindowAvailable()) return;
  std::string name = Setting("ZYLK3_ADAPTER");
  if (name.empty()) name = "vga";
  if (name == "none") return;
  for (const Adapter& a : Adapters)
    if (name == a.Name) {
      driver = a.Driver;
      mode = a.Mode;
      return;
    }
  std::fprintf(stderr, "zylk3: ZYLK3_ADAPTER=%s is not an adapter this program knows\n",
               name.c_str());
}
