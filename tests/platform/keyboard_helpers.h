// Helpers of the keyboard's tests: pairs written as the BIOS listings write them (SSAA
// in hex), and the exit code a step ends the run with.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard/keyboard.h"
#include "platform/runtime.h"

inline std::string Hex(KeyPair key) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X", key.Scan, key.Ascii);
  return text;
}

inline std::string Hex(const std::optional<KeyPair>& key) {
  return key ? Hex(*key) : "none";
}

inline std::string Hex(const std::vector<KeyPair>& keys) {
  std::string text;
  for (KeyPair key : keys) text += (text.empty() ? "" : " ") + Hex(key);
  return text;
}

// The exit code that the step ends the run with; -1 when it returns.
inline int EndCode(const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramEnd& end) {
    return end.Code;
  }
  return -1;
}
