// The desktop's parts for a program that never opens a window (the companion tool):
// there is no display to find, so no window, no window keys and no sound device.
#include "platform/desktop/beep.h"
#include "platform/keyboard/keyboard_window.h"
#include "platform/video/video_backend.h"

bool DisplayAvailable() {
  return false;
}

std::unique_ptr<VideoBackend> OpenWindowVideo() {
  return nullptr;
}

void WindowKeyEvent(const SDL_Event&) {}

bool WindowTextPending() {
  return false;
}

void AgeWindowText() {}

void ResetWindowKeys() {}

void SoundBeep() {}

void CloseBeep() {}
