/*
 * Restores the terminal first, and takes any snapshot before the video is closed.
 */
#include "platform/shutdown.h"

#include "platform/graphics/graphics_state.h"
#include "platform/host.h"
#include "platform/video/video.h"

void ShutdownPlatform() {
  RestoreTerminal();
  if (Graph().EverOpened) TakeSnapshot("");
  CloseBeep();
  CloseVideo();
}
