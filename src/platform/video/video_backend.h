// The two monitors behind video.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/video/framebuffer.h"
#include "platform/video/video.h"

class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  // Shows the changed rectangles of `fb` (at least one).
  virtual void Present(const Framebuffer& fb, const std::vector<Rect>& changed) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Waits for window events up to timeoutMs (-1: a second or so); false without a window.
  virtual bool PumpEvents(int timeoutMs, WindowInput input) = 0;
};

// nullptr when no window can be opened.
std::unique_ptr<VideoBackend> OpenWindowVideo();
bool DisplayAvailable();
