/*
 * Gives tests a view of the shared graphics state and the screen; GraphResult also resets the
 * stored result to grOk, so a second call reports no failure.
 */
#include "support/graphics_probe.h"

#include "platform/graphics/graphics_state.h"
#include "platform/video/framebuffer.h"

int GraphResult() {
  int result = Graph().Result;
  Graph().Result = grOk;
  return result;
}

int GetMaxX() {
  return Screen().Width() - 1;
}

int GetMaxY() {
  return Screen().Height() - 1;
}

int GetMaxColor() {
  return Screen().Colours() - 1;
}

int GetPixel(int x, int y) {
  return Screen().At(x, y);
}

void FailRegistrationOf(LinkedImage image) {
  FailingRegistrations()[static_cast<std::size_t>(image)] = true;
}
