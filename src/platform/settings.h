// The stand-in hardware is chosen from the environment; nothing else configures it.
#pragma once

#include <optional>
#include <string>

// The value of an environment variable, empty when it is not set.
std::string Setting(const char* name);

enum class VideoKind { Window, Headless };
// ZYLK3_VIDEO: "window" (the default) or "headless".
VideoKind VideoSetting();

// ZYLK3_SCALE: how many real pixels wide the window's first size makes each column of
// the screen's dots, a whole number from 1; nothing for "auto" (the default), where the
// desktop's density decides. Any other value is said on stderr and taken as "auto".
std::optional<int> WindowScaleSetting();
