// The desktop's parts for a program that never opens a window (the companion tool):
// there is no display to find, so no window, no window keys and no sound device.
#include "platform/host.h"

bool DisplayAvailable() {
  return false;
}

std::unique_ptr<VideoBackend> OpenWindowVideo() {
  return nullptr;
}

void PumpHostKeys(int) {}

void ResetHostKeys() {}

void SoundBeep() {}

void CloseBeep() {}
