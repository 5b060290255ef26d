// Graphics on the headless platform, for tests that draw.
#pragma once

#include <cstdlib>

#include "platform/graphics/graphics.h"
#include "support/graphics_probe.h"
#include "support/program_start.h"

inline void StartHeadlessGraphics(std::int16_t driver, std::int16_t mode) {
  UseSetting("ZYLK3_VIDEO", "headless");
  ResetGraphics();
  RegisterBGIdriver(LinkedImage::CGADriver);
  RegisterBGIdriver(LinkedImage::EGAVGADriver);
  RegisterBGIdriver(LinkedImage::HercDriver);
  InitGraph(driver, mode);
}
