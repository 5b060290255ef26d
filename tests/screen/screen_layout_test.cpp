#include "screen/screen_layout.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/video/framebuffer.h"
#include "screen_fixture.h"
#include "support/graphics_probe.h"

namespace {

class KeyboardChart : public ::testing::TestWithParam<ScreenSettings> {
 protected:
  void SetUp() override {
    StartScreen(GetParam());
    DrawKeyboardChart();
  }
};

// The chart's every cell is pinned by the reviewed main screen picture; on every
// adapter its rows stand staggered as the keys do and end where the cursor is left.
TEST_P(KeyboardChart, StaggersItsRowsAsTheKeysStand) {
  const std::uint16_t o = State.LegendOffset;
  // The staggered keys: "!" over "1" in column 15, Q 16, A 17, Z 18; the last keys.
  EXPECT_TRUE(CellShowsGlyph(15, U16(o + 18), State.KeyToGlyph['!'], State.GlyphColor));
  EXPECT_TRUE(CellShowsGlyph(15, U16(o + 19), State.KeyToGlyph['1'], State.GlyphColor));
  EXPECT_TRUE(CellShowsGlyph(18, U16(o + 22), State.KeyToGlyph['Z'], State.GlyphColor));
  EXPECT_TRUE(CellShowsGlyph(40, U16(o + 22), State.KeyToGlyph['\\'], State.GlyphColor));
  EXPECT_EQ(State.CursorColumn, 41);
  EXPECT_EQ(State.ScreenRow, o + 22);
}

TEST_P(KeyboardChart, DrawsTheSeparatorBelowThePage) {
  int y = (State.LegendOffset + 17) * State.CellHeight - 3;
  for (int x = 0; x <= 49 * State.CellWidth; ++x) ASSERT_EQ(GetPixel(x, y), State.LegendColor) << x;
  EXPECT_EQ(GetPixel(49 * State.CellWidth + 1, y), 0);
  EXPECT_EQ(GetPixel(5, y - 1), 0);
  EXPECT_EQ(GetPixel(5, y + 1), 0);
  EXPECT_GT(y, State.PageLines * State.CellHeight);  // below the lowest pixel of the page
}

TEST_P(KeyboardChart, SavesThePromptRowsChartCells) {
  const int x1 = 16 * State.CellWidth, y1 = (State.LegendOffset + 21) * State.CellHeight;
  const int w = 24 * State.CellWidth + 1, h = State.CellHeight + 1;
  ASSERT_EQ(State.ChartImageSize, 4 + w * h);
  const ImageBuffer& image = State.ChartImage;
  EXPECT_EQ(image[0] + 256 * image[1] + 1, w);
  EXPECT_EQ(image[2] + 256 * image[3] + 1, h);
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u)
      ASSERT_EQ(image[static_cast<std::size_t>(4 + v * w + u)], GetPixel(x1 + u, y1 + v));
  // Put back over a blanked row, it brings the keys of columns 17..40 back.
  ImageBuffer saved = image;
  State.CursorColumn = 1;
  DrawKeyString(KeysOf(State.BlankLine));
  PutImage(x1, y1, saved, CopyPut);
  EXPECT_TRUE(
      CellShowsGlyph(18, U16(State.LegendOffset + 22), State.KeyToGlyph['Z'], State.GlyphColor));
  EXPECT_TRUE(
      CellShowsGlyph(40, U16(State.LegendOffset + 22), State.KeyToGlyph['\\'], State.GlyphColor));
}

// Every key that the chart shows is found anywhere on its cell, against the drawn
// pixels (each test glyph's dots are its own).
TEST_P(KeyboardChart, FindsEachKeyOnTheCellThatShowsIt) {
  const int w = State.CellWidth, h = State.CellHeight;
  int keys = 0;
  for (int row = State.LegendOffset + 17; row <= State.LegendOffset + 23; ++row)
    for (int column = 1; column <= LineWidth; ++column) {
      const auto c = static_cast<std::uint16_t>(column), r = static_cast<std::uint16_t>(row);
      int shown = 0;
      for (int g = 1; g <= 96 && !shown; ++g)
        if (g != 77 && CellShowsGlyph(c, r, g, State.GlyphColor)) shown = g;
      if (!shown) continue;
      ++keys;
      for (int x : {int{CellX(c)}, CellX(c) + w - 1})
        for (int y : {int{CellY(r)}, CellY(r) + h - 1}) {
          const KeyCode k = ChartKeyAt(x, y);
          ASSERT_NE(k, 0) << column << "," << row;
          EXPECT_EQ(State.KeyToGlyph[k], shown) << column << "," << row;
        }
    }
  EXPECT_EQ(keys, 10 + 13 + 12 + 11 + 15);
}

// A blank between keys is split between them; a blank beside no key, the rows above and
// below the chart are none; nor is anything before the chart is drawn.
TEST_P(KeyboardChart, SplitsTheBlanksAndFindsNoKeyElsewhere) {
  const std::uint16_t o = State.LegendOffset;
  const int w = State.CellWidth, mid = CellY(U16(o + 20)) + 4;
  // Q in column 16, W in 18.
  EXPECT_EQ(ChartKeyAt(CellX(17), mid), 'Q');
  EXPECT_EQ(ChartKeyAt(CellX(17) + w / 2 - 1, mid), 'Q');
  EXPECT_EQ(ChartKeyAt(CellX(17) + w / 2 + 1, mid), 'W');
  EXPECT_EQ(ChartKeyAt(CellX(17) + w - 1, mid), 'W');
  EXPECT_EQ(ChartKeyAt(CellX(14), mid), 0);
  EXPECT_EQ(ChartKeyAt(CellX(30), CellY(U16(o + 17)) + 4), 0);
  EXPECT_EQ(ChartKeyAt(CellX(30), CellY(U16(o + 23)) + 4), 0);
  StartScreen(GetParam());
  EXPECT_EQ(ChartKeyAt(CellX(16), mid), 0);
}

INSTANTIATE_TEST_SUITE_P(Adapters, KeyboardChart,
                         ::testing::Values(Vga16, Vga32, Ega16, Cga, Herc));

TEST(SeparatorLine, LiesAt150And294OnNinePixelCells) {
  StartScreen(Vga16);
  DrawKeyboardChart();
  EXPECT_EQ(GetPixel(100, 150), 2);
  StartScreen(Vga32);
  DrawKeyboardChart();
  EXPECT_EQ(GetPixel(100, 294), 2);
  EXPECT_EQ(GetPixel(100, 150), 0);
}

TEST(InsertIndicator, ErasesExactlyWhatItDrew) {
  StartScreen(Vga16);
  DrawKeyboardChart();
  SetTextStyle(SmallFont, 4);
  DrawLegend();
  const std::vector<std::uint8_t> before = Screen().Pixels();
  ShowInsertIndicator(InsertOff);  // not shown: nothing changes
  EXPECT_EQ(Screen().Pixels(), before);
  ShowInsertIndicator(InsertOn);
  EXPECT_NE(Screen().Pixels(), before);
  EXPECT_EQ(GetColor(), State.LegendColor);
  ShowInsertIndicator(InsertOn);  // shown again: the same pixels
  ShowInsertIndicator(InsertOff);
  EXPECT_EQ(Screen().Pixels(), before);
}

TEST(Legend, LeavesTheGlyphColourCurrent) {
  StartScreen(Ega16);
  SetTextStyle(SmallFont, 4);
  DrawLegend();
  EXPECT_EQ(GetColor(), State.GlyphColor);
}

}  // namespace
