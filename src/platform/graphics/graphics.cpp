/*
 * Draws pixels, lines and saved rectangles as colour numbers into the framebuffer that Screen()
 * returns, and opens and closes graphics on it. The current colour, position and last result lie
 * in the one GraphicsState behind Graph(), which the text code shares. A driver has to be
 * registered before InitGraph accepts it, and InitGraph then gives the screen its size and number
 * of colours. GetImage packs a rectangle into a buffer with its size in front, and PutImage reads
 * that layout back, clips it and combines it with the screen.
 */
#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <cstring>

#include "platform/graphics/graphics_state.h"
#include "platform/video/framebuffer.h"
#include "platform/video/video.h"

namespace {

// Colours is a count and has to be a power of two, as SetColor uses Colours - 1 as a bit mask.
struct ModeInfo {
  int Driver, Mode, Width, Height, Colours;
};

// The modes this library's drivers serve.
constexpr ModeInfo Modes[] = {
    {CGA, 4, 640, 200, 2},      {MCGA, 4, 640, 200, 2},   {EGA, 0, 640, 200, 16},
    {EGA, 1, 640, 350, 16},     {EGA64, 0, 640, 200, 16}, {EGAMono, 3, 640, 350, 2},
    {HercMono, 0, 720, 348, 2}, {VGA, 0, 640, 200, 16},   {VGA, 1, 640, 350, 16},
};

bool IsDriver(LinkedImage image) {
  return image == LinkedImage::CGADriver || image == LinkedImage::EGAVGADriver ||
         image == LinkedImage::HercDriver;
}

// The enum value is both the bit that is set and the number returned. An image of the wrong kind
// gives `failure` and registers nothing.
int Register(LinkedImage image, bool wantDriver, int failure) {
  auto i = static_cast<std::size_t>(image);
  if (IsDriver(image) != wantDriver) return failure;
  Registrations()[i] = true;
  return static_cast<int>(i);
}

LinkedImage DriverImageFor(int driver) {
  if (driver == CGA || driver == MCGA) return LinkedImage::CGADriver;
  if (driver == HercMono) return LinkedImage::HercDriver;
  return LinkedImage::EGAVGADriver;
}

// A glyph's rows are 8 to 16 pixels wide: two overlapping word copies do each without
// a library call.
void CopyShortRows(const std::uint8_t* src, std::size_t pitch, std::size_t n, int rows,
                   std::uint8_t* dst, std::size_t stride) {
  // `n` must be 8 to 16: at 10, the head covers bytes 0 to 7 and the tail 2 to 9. Below 8 the tail
  // would start before the row, and above 16 a gap would stay between the two.
  for (; rows > 0; --rows, src += pitch, dst += stride) {
    std::uint64_t head, tail;
    std::memcpy(&head, src, 8);
    std::memcpy(&tail, src + n - 8, 8);
    std::memcpy(dst, &head, 8);
    std::memcpy(dst + n - 8, &tail, 8);
  }
}

// Each row of the image combined into the screen's by `combine`.
template <typename Combine>
void CombineRows(const std::uint8_t* src, std::size_t pitch, std::size_t n, int rows,
                 std::uint8_t* dst, std::size_t stride, Combine combine) {
  for (; rows > 0; --rows, src += pitch, dst += stride)
    for (std::size_t i = 0; i < n; ++i) dst[i] = combine(dst[i], src[i]);
}

}  // namespace

GraphicsState& Graph() {
  static GraphicsState state;
  return state;
}

// Kept apart from GraphicsState, which InitGraph resets, so registrations outlast it.
std::bitset<LinkedImageCount>& Registrations() {
  static std::bitset<LinkedImageCount> registered;
  return registered;
}

int RegisterBGIdriver(LinkedImage image) {
  return Register(image, true, grInvalidDriver);
}
int RegisterBGIfont(LinkedImage image) {
  return Register(image, false, grInvalidFont);
}
void InitGraph(std::int16_t driver, std::int16_t mode) {
  GraphicsState& g = Graph();
  const ModeInfo* info = nullptr;
  for (const ModeInfo& m : Modes)
    if (m.Driver == driver && m.Mode == mode) info = &m;
  // A pair missing from the table gives grInvalidMode, a known pair whose driver is unregistered
  // grInvalidDriver. Either way the screen is left untouched.
  if (!info || !Registrations()[static_cast<std::size_t>(DriverImageFor(driver))]) {
    g.Result = info ? grInvalidDriver : grInvalidMode;
    return;
  }
  Screen().Reset(info->Width, info->Height, info->Colours);
  if (!OpenVideo()) {
    g.Result = grNotDetected;
    return;
  }
  // Position, font and size go back to their defaults, so the fields below must be set after this.
  g = {};
  g.Open = g.EverOpened = true;
  g.Driver = driver;
  g.Mode = mode;
  g.Colour = info->Colours - 1;
  g.Result = grOk;
}

void CloseGraph() {
  if (!Graph().Open) return;
  CloseVideo();
  Graph().Open = false;
}

void ClearDevice() {
  Screen().Fill(0);
  MoveTo(0, 0);
}

void SetColor(int colour) {
  // Higher bits are dropped: with two colours 15 becomes 1, with sixteen 16 becomes 0.
  Graph().Colour = colour & (Screen().Colours() - 1);
}
int GetColor() {
  return Graph().Colour;
}

void PutPixel(int x, int y, int colour) {
  Screen().Set(x, y, colour);
}

void Line(int x1, int y1, int x2, int y2) {
  // Bresenham's line, both end points drawn.
  Framebuffer& fb = Screen();
  int colour = Graph().Colour;
  // The line's box is marked once, not each dot as it extends it.
  int bx1 = std::max(std::min(x1, x2), 0), by1 = std::max(std::min(y1, y2), 0);
  int bx2 = std::min(std::max(x1, x2), fb.Width() - 1),
      by2 = std::min(std::max(y1, y2), fb.Height() - 1);
  // A line wholly beyond one edge has an empty box and marks nothing.
  if (bx1 <= bx2 && by1 <= by2) fb.Touch(bx1, by1, bx2, by2);
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  // `dy` is kept negative, so one error term serves both axes. From (0,0) to (4,2) it starts at 4
  // - 2 = 2, and the dots are (0,0), (1,1), (2,1), (3,2), (4,2).
  int err = dx + dy;
  for (;;) {
    fb.Set(x1, y1, colour);
    // Tested after drawing, so a line from a point to itself gives one dot, which the small font's
    // lone points rely on.
    if (x1 == x2 && y1 == y2) break;
    // Taken once, before `err` changes: both tests below may pass, which makes a diagonal step.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void MoveTo(int x, int y) {
  Graph().X = x;
  Graph().Y = y;
}

void MoveRel(int dx, int dy) {
  MoveTo(Graph().X + dx, Graph().Y + dy);
}
int GetX() {
  return Graph().X;
}
int GetY() {
  return Graph().Y;
}

std::uint16_t ImageSize(int x1, int y1, int x2, int y2) {
  long w = std::abs(x2 - x1) + 1L, h = std::abs(y2 - y1) + 1L;
  // Four bytes of header and one a pixel: 8 by 8 takes 68. The result stops at 65535, while
  // GetImage works out its need without that cap.
  long size = 4 + w * h;
  return size > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(size);
}

void GetImage(int x1, int y1, int x2, int y2, ImageBuffer& image) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  int w = x2 - x1 + 1, h = y2 - y1 + 1;
  std::size_t need = 4 + static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (image.size() < need) return;  // a buffer too small for the rectangle takes nothing
  image[0] = static_cast<std::uint8_t>((w - 1) & 0xFF);
  image[1] = static_cast<std::uint8_t>((w - 1) >> 8);
  image[2] = static_cast<std::uint8_t>((h - 1) & 0xFF);
  image[3] = static_cast<std::uint8_t>((h - 1) >> 8);
  const Framebuffer& fb = Screen();
  std::uint8_t* out = image.data() + 4;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) *out++ = fb.At(x, y);
}

void PutImage(int x, int y, const ImageBuffer& image, PutOp op) {
  if (image.size() < 4) return;
  int w = image[0] + (image[1] << 8) + 1, h = image[2] + (image[3] << 8) + 1;
  // The header's size is checked against the bytes really there, so a buffer cut short draws
  // nothing.
  if (image.size() < 4 + static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
  Framebuffer& fb = Screen();
  // Only the part of the image that lies on the screen is drawn.
  int cx1 = std::max(x, 0), cy1 = std::max(y, 0);
  int cx2 = std::min(x + w - 1, fb.Width() - 1), cy2 = std::min(y + h - 1, fb.Height() - 1);
  if (cx1 > cx2 || cy1 > cy2) return;
  // The rows are written through a pointer below, not by Set, so the changed box is marked here.
  fb.Touch(cx1, cy1, cx2, cy2);
  // Every glyph on the page comes through here: the rows are found once and walked, and
  // the operation is chosen once for all of them.
  const auto n = static_cast<std::size_t>(cx2 - cx1 + 1), pitch = static_cast<std::size_t>(w),
             stride = static_cast<std::size_t>(fb.Width());
  const int rows = cy2 - cy1 + 1;
  // Skips what was clipped at the top and left: an image 8 wide at x = -3 starts at its column 3
  // and draws 5 columns.
  const std::uint8_t* src = image.data() + 4 + static_cast<std::size_t>(cy1 - y) * pitch +
                            static_cast<std::size_t>(cx1 - x);
  std::uint8_t* dst = fb.Row(cy1) + cx1;
  switch (op) {
    case CopyPut:
      if (n >= 8 && n <= 16)
        CopyShortRows(src, pitch, n, rows, dst, stride);
      else
        CombineRows(src, pitch, n, rows, dst, stride,
                    [](std::uint8_t, std::uint8_t s) { return s; });
      break;
    // Putting the same image twice in one place restores what was there.
    case XORPut:
      CombineRows(src, pitch, n, rows, dst, stride,
                  [](std::uint8_t d, std::uint8_t s) { return static_cast<std::uint8_t>(d ^ s); });
      break;
    case OrPut:
      CombineRows(src, pitch, n, rows, dst, stride,
                  [](std::uint8_t d, std::uint8_t s) { return static_cast<std::uint8_t>(d | s); });
      break;
  }
}
