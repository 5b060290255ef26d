/*
 * Reads settings from the environment at each call; a video kind other than exactly "headless"
 * means a window.
 */
#include "platform/settings.h"

#include <cstdlib>

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

VideoKind VideoSetting() {
  return Setting("ZYLK3_VIDEO") == "headless" ? VideoKind::Headless : VideoKind::Window;
}
