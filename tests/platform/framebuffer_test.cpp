/*
 * These tests cover the list of changed rectangles that a framebuffer gathers from drawing and
 * hands over, emptied, through TakeDirty. Small cases compare exact lists; random ones check that
 * the rectangles stay few, stay apart and cover each change. The last test draws on the shared
 * screen and keeps a second copy current from the rectangles alone, which is what a display
 * relying on them needs.
 */
#include "platform/video/framebuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "headless.h"
#include "platform/graphics/graphics.h"

// The test framework finds this printer by looking in the namespace of Rect, so it has to stand
// outside the unnamed namespace.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.X1 << "," << r.Y1 << " " << r.X2 << "," << r.Y2 << "}";
}

namespace {

// Corners are inclusive, so the added one makes direct neighbours count: a rectangle ending at
// column 9 touches one starting at 10 but not one starting at 11. Both axes are tested alike, so
// corners that meet diagonally touch too.
bool Touching(const Rect& a, const Rect& b) {
  return a.X1 <= b.X2 + 1 && b.X1 <= a.X2 + 1 && a.Y1 <= b.Y2 + 1 && b.Y1 <= a.Y2 + 1;
}

// A screen of 100 by 80 with nothing changed since.
Framebuffer Quiet() {
  Framebuffer fb;
  fb.Reset(100, 80, 16);
  // Reset marks the whole screen as changed, and taking that here leaves the list empty for the
  // caller.
  fb.TakeDirty();
  return fb;
}

void ExpectApartAndFew(const std::vector<Rect>& rects) {
  EXPECT_LE(rects.size(), Framebuffer::MaxDirtyRects);
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(Touching(rects[i], rects[j])) << i << " and " << j << " touch";
}

TEST(ChangedRectangles, MergeWhatOverlapsOrTouchesAndKeepApartWhatDoesNot) {
  struct Case {
    const char* what;
    std::vector<Rect> touched, expected;
  } cases[] = {
      {"overlapping", {{0, 0, 9, 9}, {5, 5, 14, 14}}, {{0, 0, 14, 14}}},
      {"sharing an edge", {{0, 0, 9, 9}, {10, 0, 19, 9}}, {{0, 0, 19, 9}}},
      {"sharing a corner", {{0, 0, 9, 9}, {10, 10, 12, 12}}, {{0, 0, 12, 12}}},
      {"inside", {{0, 0, 9, 9}, {2, 2, 3, 3}}, {{0, 0, 9, 9}}},
      {"a column apart", {{0, 0, 9, 9}, {11, 0, 19, 9}}, {{0, 0, 9, 9}, {11, 0, 19, 9}}},
      {"a row apart", {{0, 0, 9, 9}, {0, 11, 9, 19}}, {{0, 0, 9, 9}, {0, 11, 9, 19}}},
      {"bridged by a third",
       {{0, 0, 9, 9}, {20, 0, 29, 9}, {50, 50, 60, 60}, {10, 5, 19, 5}},
       {{50, 50, 60, 60}, {0, 0, 29, 9}}},
      {"grown into another", {{0, 0, 9, 9}, {0, 20, 9, 29}, {10, 0, 15, 25}}, {{0, 0, 15, 29}}},
  };
  for (const Case& c : cases) {
    Framebuffer fb = Quiet();
    for (const Rect& r : c.touched) fb.Touch(r.X1, r.Y1, r.X2, r.Y2);
    // The order of the list counts as well. In the bridged case the joined rectangle comes after
    // the untouched one, though its first part was added earlier.
    EXPECT_EQ(fb.TakeDirty(), c.expected) << c.what;
    EXPECT_TRUE(fb.TakeDirty().empty()) << c.what;
  }
}

TEST(ChangedRectangles, PastTheCountTheClosestBecomeOne) {
  Framebuffer fb = Quiet();
  // Dots ten pixels apart along a row, and one pair of them only three apart.
  std::vector<Rect> dots;
  for (int i = 0; i < static_cast<int>(Framebuffer::MaxDirtyRects); ++i)
    dots.push_back({10 * i, 40, 10 * i, 40});
  // This dot is one more than the list may hold. It lies 3 pixels from the dot at 0 and 7 from the
  // one at 10, so it has to join the first.
  dots.push_back({3, 40, 3, 40});
  for (const Rect& d : dots) fb.Set(d.X1, d.Y1, 1);
  std::vector<Rect> rects = fb.TakeDirty();
  ASSERT_EQ(rects.size(), Framebuffer::MaxDirtyRects);
  EXPECT_EQ(std::count(rects.begin(), rects.end(), Rect{0, 40, 3, 40}), 1);

  // Many scattered dots: still few rectangles, apart, and every dot in one.
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) {
    // The remainder is taken while the number is still unsigned, so the coordinates can't be
    // negative.
    int x = static_cast<int>(random() % 100), y = static_cast<int>(random() % 80);
    fb.Set(x, y, 2);
    std::vector<Rect> now = fb.TakeDirty();
    ExpectApartAndFew(now);
    bool covered = false;
    for (const Rect& r : now) covered = covered || r.Contains({x, y, x, y});
    ASSERT_TRUE(covered) << x << "," << y;
    // Putting the rectangles back makes the list carry over, so the 200 dots pile up against the
    // limit instead of each starting from an empty list.
    for (const Rect& r : now) fb.Touch(r.X1, r.Y1, r.X2, r.Y2);  // not taken after all
  }
}

TEST(ChangedRectangles, AWholeScreenChangeIsOneRectangle) {
  Framebuffer fb = Quiet();
  fb.Set(5, 5, 1);
  fb.Fill(3);
  EXPECT_EQ(fb.TakeDirty(), (std::vector<Rect>{{0, 0, 99, 79}}));
  fb.Reset(40, 30, 2);
  EXPECT_EQ(fb.TakeDirty(), (std::vector<Rect>{{0, 0, 39, 29}}));
}

// After any run of drawing, a copy of the screen brought up to date from the changed
// rectangles alone is the screen.
TEST(ChangedRectangles, CopyingThemReproducesTheScreen) {
  StartHeadlessGraphics(VGA, 1);
  Framebuffer& fb = Screen();
  // No colour from 0 to 15 equals 0xFF, so the first round passes only if its rectangles cover the
  // whole screen.
  std::vector<std::uint8_t> shown(fb.Pixels().size(), 0xFF);
  std::mt19937 random(11);
  // Both ends are included.
  auto any = [&](int from, int to) {
    return from + static_cast<int>(random() % static_cast<unsigned>(to - from + 1));
  };
  ImageBuffer image(ImageSize(0, 0, 13, 9));
  for (int round = 0; round < 300; ++round) {
    int draws = any(1, 12);
    for (int d = 0; d < draws; ++d) {
      SetColor(any(0, 15));
      // The ranges reach beyond the 640 by 350 screen on each side, so clipped drawing is reported
      // correctly or the copy goes wrong.
      int x = any(-20, 650), y = any(-20, 360);
      switch (any(0, 9)) {
        case 0:
          PutPixel(x, y, any(0, 15));
          break;
        case 1:
          Line(x, y, any(-20, 650), any(-20, 360));
          break;
        case 2:
          SetTextStyle(any(0, 1) ? SmallFont : DefaultFont, any(1, 4));
          OutTextXY(x, y, "Line 12 Col 3");
          break;
        case 3:
          // A clear changes the whole screen and would hide a rectangle missed by other drawing in
          // the round, so it happens in only 1 of 21 such draws.
          if (any(0, 20) == 0) ClearDevice();
          break;
        case 4:
          GetImage(any(0, 620), any(0, 340), any(0, 620) + 13, any(0, 340) + 9, image);
          break;
        default:
          PutImage(x, y, image, static_cast<PutOp>(any(0, 2)));
          break;
      }
    }
    std::vector<Rect> rects = fb.TakeDirty();
    ExpectApartAndFew(rects);
    for (const Rect& r : rects)
      for (int py = r.Y1; py <= r.Y2; ++py)
        for (int px = r.X1; px <= r.X2; ++px) {
          std::size_t i = static_cast<std::size_t>(py * fb.Width() + px);
          shown[i] = fb.Pixels()[i];
        }
    // Comparing inside ASSERT_TRUE keeps a failure from printing both screens.
    ASSERT_TRUE(shown == fb.Pixels()) << "round " << round;
  }
}

}  // namespace
