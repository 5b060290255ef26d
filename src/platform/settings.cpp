/*
 * Reads the environment anew at each call, so an unset variable and an empty one look the same.
 */
#include "platform/settings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

VideoKind VideoSetting() {
  return Setting("ZYLK3_VIDEO") == "headless" ? VideoKind::Headless : VideoKind::Window;
}

std::optional<int> WindowScaleSetting() {
  const std::string value = Setting("ZYLK3_SCALE");
  if (value.empty() || value == "auto") return std::nullopt;
  int scale = 0;
  const char* end = value.data() + value.size();
  auto [stop, error] = std::from_chars(value.data(), end, scale);
  // from_chars stops at the first character it cannot use: 2x gives 2 with stop short of end, so
  // it is refused.
  if (error == std::errc{} && stop == end && scale >= 1) return scale;
  std::fprintf(stderr,
               "zylk3: ZYLK3_SCALE=%s is neither a whole number of pixels from 1 nor auto\n",
               value.c_str());
  return std::nullopt;
}
