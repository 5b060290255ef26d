// Graphics on the headless platform, for tests that draw.
#pragma once

#include <cstdlib>

#include "platform/graphics/graphics.h"
#include "support/graphics_probe.h"

inline void StartHeadlessGraphics(std::int16_t driver, std::int16_t mode) {
  setenv("ZYLK3_VIDEO", "headless", 1);
  ResetGraphics();
  RegisterBGIdriver(LinkedImage::CGADriver);
  RegisterBGIdriver(LinkedImage::EGAVGADriver);
  RegisterBGIdriver(LinkedImage::HercDriver);
  InitGraph(driver, mode);
}
