#include "platform/video/window_scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace {

int WidthOf(const Rect& r) {
  return r.X2 - r.X1 + 1;
}

std::vector<std::uint32_t> Draw(WindowScaling& scaling, const Framebuffer& fb, const Rect& area) {
  std::vector<std::uint32_t> pixels(
      static_cast<std::size_t>(WidthOf(area) * (area.Y2 - area.Y1 + 1)));
  scaling.Draw(fb, area, pixels.data(), static_cast<std::size_t>(WidthOf(area)));
  return pixels;
}

std::vector<std::uint32_t> Window(WindowScaling& scaling, const Framebuffer& fb) {
  return Draw(scaling, fb, scaling.Picture());
}

// The scale worked out pixel by pixel: each picture pixel the mix of the (at most two)
// framebuffer pixels under it, each by how much of it it covers, both ways.
class ReferenceScaler {
 public:
  ReferenceScaler(const Framebuffer& fb, int pictureWidth, int pictureHeight)
      : fb_(fb),
        columns_(Between(fb.Width(), pictureWidth)),
        rows_(Between(fb.Height(), pictureHeight)) {}

  // Takes positions counted from the picture's corner, not the window's. Colours are looked up
  // before blending, as palette numbers cannot be averaged; the order, across and then down,
  // matters because each Mix rounds down.
  std::uint32_t At(int x, int y) const {
    const Place& c = columns_[static_cast<std::size_t>(x)];
    const Place& r = rows_[static_cast<std::size_t>(y)];
    auto rgb = [&](int px, int py) { return PaletteRgb(fb_.Colours(), fb_.At(px, py)); };
    return Mix(Mix(rgb(c.First, r.First), rgb(c.Second, r.First), c.Weight),
               Mix(rgb(c.First, r.Second), rgb(c.Second, r.Second), c.Weight), r.Weight);
  }

 private:
  // The framebuffer positions under a picture position, and the share of the second
  // in 256ths.
  struct Place {
    int First, Second, Weight;
  };
  static std::vector<Place> Between(int screen, int picture) {
    std::vector<Place> places;
    for (int at = 0; at < picture; ++at) {
      // In framebuffer pixels, the picture pixel spans [from, to).
      double from = double(at) * screen / picture, to = double(at + 1) * screen / picture;
      int first = static_cast<int>(from), edge = first + 1;
      int weight = to > edge ? static_cast<int>(std::lround((to - edge) / (to - from) * 256)) : 0;
      places.push_back({first, weight ? std::min(edge, screen - 1) : first, weight});
    }
    return places;
  }
  static std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
      auto ca = static_cast<int>((a >> shift) & 255), cb = static_cast<int>((b >> shift) & 255);
      out |= static_cast<std::uint32_t>((ca * (256 - weight) + cb * weight) / 256) << shift;
    }
    return out;
  }

  const Framebuffer& fb_;
  std::vector<Place> columns_, rows_;
};

Framebuffer RandomScreen(int width, int height, int colours, unsigned seed) {
  std::mt19937 random(seed);
  Framebuffer fb;
  fb.Reset(width, height, colours);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) fb.Set(x, y, static_cast<int>(random() % 16));
  return fb;
}

TEST(WindowScaling, CentresA4To3Picture) {
  WindowScaling scaling;
  scaling.Resize(640, 200, 1000, 600);
  Rect picture = scaling.Picture();
  // A height of 600 allows a width of 800; the 200 left over are split into 100 on each side.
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
  // The picture is 1036 by 777, no whole multiple of the screen, so pixels are blended here and a
  // unit lost in rounding would show.
  scaling.Resize(640, 200, 1111, 777);
  for (std::uint32_t pixel : Window(scaling, fb)) ASSERT_EQ(pixel, 0x55FFFFu);
}

// Screens of the modes, in windows smaller than the screen, between whole multiples,
// at them and odd sizes; whole pictures and parts of them.
TEST(WindowScaling, EqualsTheScaleWorkedOutPixelByPixel) {
  struct Case {
    int ScreenWidth, ScreenHeight, Colours, WindowWidth, WindowHeight;
  };
  const Case cases[] = {{640, 350, 16, 1920, 1080}, {640, 350, 16, 1080, 810},
                        {640, 200, 16, 1000, 600},  {640, 200, 2, 1280, 800},
                        {720, 348, 2, 1111, 777},   {640, 350, 16, 500, 400},
                        {640, 350, 16, 1281, 1051}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    Framebuffer fb = RandomScreen(c.ScreenWidth, c.ScreenHeight, c.Colours, seed++);
    WindowScaling scaling;
    scaling.Resize(c.ScreenWidth, c.ScreenHeight, c.WindowWidth, c.WindowHeight);
    const Rect picture = scaling.Picture();
    ReferenceScaler reference{fb, WidthOf(picture), picture.Y2 - picture.Y1 + 1};
    // Starts away from the picture's corner, so a part must be sampled from its place in the
    // picture and not from its own first pixel.
    const Rect part{picture.X1 + 37, picture.Y1 + 11, picture.X1 + 200, picture.Y1 + 90};
    for (const Rect& area : {picture, part}) {
      std::vector<std::uint32_t> pixels = Draw(scaling, fb, area);
      for (int y = area.Y1; y <= area.Y2; ++y)
        for (int x = area.X1; x <= area.X2; ++x)
          ASSERT_EQ(pixels[static_cast<std::size_t>((y - area.Y1) * WidthOf(area) + x - area.X1)],
                    reference.At(x - picture.X1, y - picture.Y1))
              << c.WindowWidth << "x" << c.WindowHeight << " at " << x << "," << y;
    }
  }
}

TEST(WindowScaling, AChangeRedrawsExactlyTheWindowPixelsItReaches) {
  std::mt19937 random(7);
  Framebuffer fb = RandomScreen(640, 200, 16, 7);
  WindowScaling scaling;
  scaling.Resize(640, 200, 1024, 768);
  std::vector<std::uint32_t> before = Window(scaling, fb);
  // One cell changes: the glyph cell of column 7, row 3.
  Rect cell{6 * 13 + 1, 2 * 9, 7 * 13 + 1, 3 * 9};
  for (int y = cell.Y1; y <= cell.Y2; ++y)
    for (int x = cell.X1; x <= cell.X2; ++x) fb.Set(x, y, static_cast<int>(random() % 16));
  std::vector<std::uint32_t> after = Window(scaling, fb);
  Rect area = scaling.WindowRectOf(cell);
  std::vector<std::uint32_t> part = Draw(scaling, fb, area);
  Rect picture = scaling.Picture();
  int width = picture.X2 - picture.X1 + 1;
  for (int y = picture.Y1; y <= picture.Y2; ++y)
    for (int x = picture.X1; x <= picture.X2; ++x) {
      std::size_t i = static_cast<std::size_t>((y - picture.Y1) * width + (x - picture.X1));
      bool inside = x >= area.X1 && x <= area.X2 && y >= area.Y1 && y <= area.Y2;
      // Outside the area nothing may change; inside it, the part drawn alone must equal the full
      // redraw. Together they let a window keep its old pixels and repaint the area alone.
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
  // Ten screen rows at 3.84 times are about 38 window rows; the limit leaves some for blending
  // with the neighbours.
  EXPECT_LT(area.Y2 - area.Y1, 50);
}

// The first window follows the desktop's density (twice as wide at 192 dpi as at 96 on a
// desktop of the same size in inches), takes at most nine tenths of the desktop, and
// gives each column of dots a whole number of real pixels; an asked scale holds as far
// as the whole desktop takes it.
TEST(WindowScaling, FirstScaleFollowsTheDensityWithinTheDesktop) {
  struct Case {
    int ScreenWidth, DesktopWidth, DesktopHeight;
    double Density;
    std::optional<int> Asked;
    int Scale;
  };
  const Case cases[] = {
      {640, 1920, 1080, 1.0, {}, 2},   // 1280x960: 960 is within nine tenths of 1080
      {640, 3840, 2160, 2.0, {}, 4},   // 192 dpi: twice as wide
      {640, 3840, 2160, 1.0, {}, 2},   // the same density, the same size in inches
      {640, 1920, 1080, 1.25, {}, 2},  // 3 would not fit
      {640, 2560, 1600, 2.0, {}, 3},   // 4 would take 1920 of 1600 rows
      {640, 1366, 768, 1.0, {}, 1},    // a small laptop's
      {640, 1280, 1024, 1.0, {}, 1},   // 960 rows are more than nine tenths of 1024
      {640, 800, 600, 1.0, {}, 1},     // never less than a real pixel a dot
      {640, 320, 200, 1.0, {}, 1},
      {720, 1920, 1080, 1.0, {}, 1},  // Hercules: 1440x1080 would fill the desktop
      {720, 2560, 1440, 1.0, {}, 2},
      {640, 1920, 1080, 1.0, 1, 1},  // asked for: smaller than the density's
      {640, 3840, 2160, 2.0, 2, 2},
      {640, 1920, 1080, 1.0, 3, 2},     // 1920x1440 would not fit on the desktop at all
      {640, 3840, 2160, 1.0, 1000, 4},  // the largest the desktop takes: 2560x1920
      {640, 640, 400, 1.0, 2, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstWindowScale(c.ScreenWidth, c.DesktopWidth, c.DesktopHeight, c.Density, c.Asked),
              c.Scale)
        << c.ScreenWidth << " on " << c.DesktopWidth << "x" << c.DesktopHeight << " at "
        << c.Density << (c.Asked ? " asked " + std::to_string(*c.Asked) : "");
}

// At a whole multiple of the screen's width no window column blends two framebuffer
// columns: a screen of one colour a column shows only palette colours, each column of
// dots `scale` window columns wide.
TEST(WindowScaling, WholeMultipleWidthsBlendNoColumns) {
  struct Case {
    int ScreenWidth, ScreenHeight, Scale;
  };
  for (const Case& c :
       {Case{640, 200, 2}, Case{640, 200, 4}, Case{640, 350, 3}, Case{720, 348, 2}}) {
    Framebuffer fb;
    fb.Reset(c.ScreenWidth, c.ScreenHeight, 16);
    for (int y = 0; y < c.ScreenHeight; ++y)
      for (int x = 0; x < c.ScreenWidth; ++x) fb.Set(x, y, (x * 7) % 16);
    const int width = c.ScreenWidth * c.Scale, height = width * 3 / 4;
    WindowScaling scaling;
    scaling.Resize(c.ScreenWidth, c.ScreenHeight, width, height);
    ASSERT_EQ(WidthOf(scaling.Picture()), width);
    std::vector<std::uint32_t> pixels = Window(scaling, fb);
    for (int y = 0; y < height; y += 7)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(pixels[static_cast<std::size_t>(y * width + x)],
                  PaletteRgb(16, static_cast<std::uint8_t>((x / c.Scale * 7) % 16)))
            << c.ScreenWidth << " at " << c.Scale << ": " << x << "," << y;
  }
}

// A window row blends two framebuffer rows only where the edge between them falls inside
// it: rows of alternate colours, 9.6 window rows each, blend in the 160 window rows where
// an edge falls between two window rows' edges (199 edges, of which every fifth falls on
// one), and at 12 window rows each in none.
TEST(WindowScaling, OnlyTheRowsAnEdgeFallsInBlend) {
  Framebuffer fb;
  fb.Reset(640, 200, 16);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) fb.Set(x, y, y % 2 ? 15 : 1);
  for (auto [width, blendedRows] : {std::pair{2560, 160}, std::pair{3200, 0}}) {
    WindowScaling scaling;
    scaling.Resize(640, 200, width, width * 3 / 4);
    std::vector<std::uint32_t> pixels = Window(scaling, fb);
    int blended = 0;
    for (int y = 0; y < width * 3 / 4; ++y) {
      std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width)];
      blended += pixel != PaletteRgb(16, 15) && pixel != PaletteRgb(16, 1);
    }
    EXPECT_EQ(blended, blendedRows) << width;
  }
}

}  // namespace
