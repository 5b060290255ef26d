/*
 * Reads the graphics state and framebuffer for tests, and keeps one failure flag per linked image,
 * which the registration probes consult before calling the real function.
 */
#include "support/graphics_probe.h"

#include <bitset>

#include "platform/graphics/graphics_state.h"
#include "platform/video/framebuffer.h"
#include "platform/video/video.h"

namespace {

std::bitset<LinkedImageCount> failing;

}  // namespace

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

void ResetGraphics() {
  CloseVideo();
  Graph() = {};
  DrawCounts() = {};
  Registrations().reset();
  failing.reset();
  // A screen of no pixels and two colours: GetMaxX and GetMaxY then give -1, GetMaxColor 1.
  Screen().Reset(0, 0, 2);
}

GraphicsCounts& DrawCounts() {
  static GraphicsCounts counts;
  return counts;
}

void FailRegistrationOf(LinkedImage image) {
  failing[static_cast<std::size_t>(image)] = true;
}

bool RegistrationFails(LinkedImage image) {
  return failing[static_cast<std::size_t>(image)];
}
