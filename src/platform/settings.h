// The stand-in hardware is chosen from the environment; nothing else configures it.
#pragma once

#include <string>

// The value of an environment variable, empty when it is not set.
std::string Setting(const char* name);

enum class VideoKind { Window, Headless };
// ZYLK3_VIDEO: "window" (the default) or "headless".
VideoKind VideoSetting();
