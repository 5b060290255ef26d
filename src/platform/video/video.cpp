#include "platform/video/video.h"

#include <cstdio>
#include <memory>

#include "platform/host.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/video/framebuffer.h"

namespace {

// The exit code of a start-up that cannot go on.
constexpr int StartUpFailed = 1;

std::unique_ptr<VideoBackend> backend;
bool hostWindow = false;  // the backend is the host's window
// Kept for a window opened later.
std::string title = "zylk3";

}  // namespace

bool WindowAvailable() {
  static int known = -1;
  if (known < 0) {
    known = DisplayAvailable();
    if (!known) std::fprintf(stderr, "zylk3: no display found to open a window on\n");
  }
  return known;
}

bool OpenVideo() {
  CloseVideo();
  if (VideoSetting() == VideoKind::Headless) return true;
  if (!WindowAvailable()) return false;
  backend = OpenWindowVideo();
  // A display is there, but no window shows on it (OpenWindowVideo said why): the editor
  // would wait for keys behind a window that nobody sees. The start-up cannot go on.
  if (!backend) EndProgram(StartUpFailed);
  hostWindow = true;
  backend->SetTitle(title);
  return true;
}

// Its first presentation shows the whole screen, whatever was drawn before.
void OpenMonitor(std::unique_ptr<VideoBackend> monitor) {
  CloseVideo();
  backend = std::move(monitor);
  backend->SetTitle(title);
  Screen().Touch(0, 0, Screen().Width() - 1, Screen().Height() - 1);
}

void CloseVideo() {
  backend.reset();
  hostWindow = false;
}

bool MonitorOpen() {
  return backend != nullptr;
}

bool HostWindowOpen() {
  return hostWindow;
}

void PresentScreen() {
  // Taken even without a window, so the list is emptied at each call.
  std::vector<Rect> changed = Screen().TakeDirty();
  if (backend && !changed.empty()) backend->Present(Screen(), changed);
}

void SetWindowTitle(const std::string& text) {
  title = text;
  if (backend) backend->SetTitle(title);
}

void TakeSnapshot(const std::string& path) {
  // A path given by the caller wins over the setting; with neither, no picture is asked for.
  std::string file = path.empty() ? Setting("ZYLK3_SNAPSHOT") : path;
  if (file.empty()) return;
  if (!WriteSnapshot(file))
    std::fprintf(stderr, "zylk3: cannot write the snapshot %s\n", file.c_str());
}
