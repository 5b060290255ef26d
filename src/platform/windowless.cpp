// The desktop's parts for a program that never opens a window (the companion tool):
// there is no display to find, so no window, no window keys, no sound device and no
// desktop clipboard, only the program's own.
#include "platform/host.h"

namespace {

std::string ownClipboard;

}  // namespace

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

bool PutClipboardText(const std::string& text) {
  ownClipboard = text;
  return true;
}

std::optional<std::string> ClipboardText() {
  return ownClipboard;
}
