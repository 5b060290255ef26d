#include "platform/video/window_scaling.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<std::uint32_t> Window(const WindowScaling& scaling, const Framebuffer& fb) {
  std::vector<std::uint32_t> pixels;
  scaling.Draw(fb, scaling.Picture(), pixels);
  return pixels;
}

TEST(WindowScaling, CentresA4To3Picture) {
  WindowScaling scaling;
  scaling.Resize(640, 200, 1000, 600);
  Rect picture = scaling.Picture();
  EXPECT_EQ(picture.X1, 100);
  EXPECT_EQ(picture.X2, 899);
  EXPECT_EQ(picture.Y1, 0);
  EXPECT_EQ(picture.Y2, 599);
  scaling.Resize(640, 350, 800, 900);
  EXPECT_EQ(scaling.Picture().Y1, 150);
  EXPECT_EQ(scaling.Picture().Y2, 749);
}

TEST(WindowScaling, WholeMultiplesShowEveryDotAsABlock) {
  Framebuffer fb;
  fb.Reset(4, 3, 16);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) fb.Set(x, y, x + 4 * y);
  WindowScaling scaling;
  scaling.Resize(4, 3, 12, 9);  // three times both ways
  std::vector<std::uint32_t> pixels = Window(scaling, fb);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(pixels[static_cast<std::size_t>(y * 12 + x)], PaletteRgb(16, fb.At(x / 3, y / 3)))
          << x << "," << y;
}

TEST(WindowScaling, AnEvenScreenStaysEven) {
  Framebuffer fb;
  fb.Reset(640, 200, 16);
  fb.Fill(11);
  WindowScaling scaling;
  scaling.Resize(640, 200, 1111, 777);
  for (std::uint32_t pixel : Window(scaling, fb)) ASSERT_EQ(pixel, 0x55FFFFu);
}

TEST(WindowScaling, AChangeRedrawsExactlyTheWindowPixelsItReaches) {
  std::mt19937 random(7);
  Framebuffer fb;
  fb.Reset(640, 200, 16);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) fb.Set(x, y, static_cast<int>(random() % 16));
  WindowScaling scaling;
  scaling.Resize(640, 200, 1024, 768);
  std::vector<std::uint32_t> before = Window(scaling, fb);
  // One cell changes: the glyph cell of column 7, row 3.
  Rect cell{6 * 13 + 1, 2 * 9, 7 * 13 + 1, 3 * 9};
  for (int y = cell.Y1; y <= cell.Y2; ++y)
    for (int x = cell.X1; x <= cell.X2; ++x) fb.Set(x, y, static_cast<int>(random() % 16));
  std::vector<std::uint32_t> after = Window(scaling, fb);
  Rect area = scaling.WindowRectOf(cell);
  std::vector<std::uint32_t> part;
  scaling.Draw(fb, area, part);
  Rect picture = scaling.Picture();
  int width = picture.X2 - picture.X1 + 1;
  for (int y = picture.Y1; y <= picture.Y2; ++y)
    for (int x = picture.X1; x <= picture.X2; ++x) {
      std::size_t i = static_cast<std::size_t>((y - picture.Y1) * width + (x - picture.X1));
      bool inside = x >= area.X1 && x <= area.X2 && y >= area.Y1 && y <= area.Y2;
      if (!inside) {
        ASSERT_EQ(before[i], after[i])
            << "a changed window pixel outside the redrawn area at " << x << "," << y;
      } else {
        std::size_t j =
            static_cast<std::size_t>((y - area.Y1) * (area.X2 - area.X1 + 1) + (x - area.X1));
        ASSERT_EQ(part[j], after[i]) << x << "," << y;
      }
    }
  // And the area is about the cell's size, not the screen's.
  EXPECT_LT(area.X2 - area.X1, 40);
  EXPECT_LT(area.Y2 - area.Y1, 50);
}

}  // namespace
