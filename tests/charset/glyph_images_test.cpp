/*
 * Draws glyphs and the cursor on a started screen and checks the result by reading cells back and
 * by counting image and pixel writes. The cell to draw in is not an argument: the tests set
 * CursorColumn and ScreenRow in the shared State before a call. The parameterised tests run once
 * for each of five adapter settings, the last two tests on Vga16 alone.
 */
#include "charset/glyph_images.h"

#include <gtest/gtest.h>

#include "platform/video/framebuffer.h"
#include "screen_fixture.h"
#include "support/graphics_probe.h"

namespace {

class GlyphImages : public ::testing::TestWithParam<ScreenSettings> {
 protected:
  void SetUp() override { StartScreen(GetParam()); }
};

TEST_P(GlyphImages, ACellShowsItsGlyphAtTheCellOrigin) {
  State.CursorColumn = 7;
  State.ScreenRow = 3;
  DrawKeyGlyph('q');
  EXPECT_TRUE(CellShowsGlyph(7, 3, State.KeyToGlyph['q'], State.GlyphColor));
  State.CursorColumn = 49;
  State.ScreenRow = State.PageLines;
  DrawKeyGlyph(127);  // DEL shows the cursor mark, in the cursor's colour
  EXPECT_TRUE(CellShowsGlyph(49, State.PageLines, CursorGlyph, State.CursorColor));
}

TEST_P(GlyphImages, DrawKeyStringDrawsAtMost49AndMovesTheColumn) {
  State.ScreenRow = 2;
  State.CursorColumn = 1;
  DrawKeyString(KeysOf(""));
  EXPECT_EQ(State.CursorColumn, 1);
  // The test has not reset the counters, so it relies on the started screen leaving the image
  // count at 0.
  EXPECT_EQ(DrawCounts().PutImages, 0);
  std::string text(60, 'a');
  // Index 48 is position 49, the last one drawn; the C after it must not appear.
  text[48] = 'B';
  text[49] = 'C';
  DrawKeyString(KeysOf(text));
  EXPECT_EQ(State.CursorColumn, 50);
  EXPECT_EQ(State.ScreenRow, 2);
  EXPECT_EQ(DrawCounts().PutImages, 49);
  EXPECT_TRUE(CellShowsGlyph(49, 2, State.KeyToGlyph['B'], State.GlyphColor));
}

TEST_P(GlyphImages, ACharacterCostsOneImageAndNoPixelWrites) {
  DrawCounts() = {};
  State.CursorColumn = State.ScreenRow = 1;
  DrawKeyGlyph('x');
  ShowCursor();
  HideCursor();
  // One image each for the glyph, the cursor shown and the cursor hidden.
  EXPECT_EQ(DrawCounts().PutImages, 3);
  EXPECT_EQ(DrawCounts().PutPixels, 0);
}

TEST_P(GlyphImages, ShowThenHideRestoresTheCellOutsideTheCursorInk) {
  State.CursorColumn = 10;
  State.ScreenRow = 4;
  DrawKeyGlyph('Z');
  ShowCursor();
  // Row 4 starts three cell heights down, so the bar lies at 3 * CellHeight + 8.
  int y8 = (4 - 1) * State.CellHeight + 8;  // the cursor bar's row
  EXPECT_EQ(GetPixel(9 * State.CellWidth + 1 + 5, y8), State.CursorColor);
  HideCursor();
  EXPECT_TRUE(CellShowsGlyph(10, 4, State.KeyToGlyph['Z'], State.GlyphColor));
}

TEST_P(GlyphImages, HideWithoutShowDrawsTheCursorInk) {
  State.CursorColumn = State.ScreenRow = 2;
  // Hiding is no plain erase: on a blank cell it leaves the bar drawn. It has to follow a
  // ShowCursor on the same cell.
  HideCursor();
  EXPECT_TRUE(CellShowsGlyph(2, 2, CursorGlyph, State.CursorColor));
}

TEST_P(GlyphImages, DrawingACellReplacesAShownCursor) {
  State.CursorColumn = State.ScreenRow = 5;
  ShowCursor();
  DrawKeyGlyph('a');
  EXPECT_TRUE(CellShowsGlyph(5, 5, State.KeyToGlyph['a'], State.GlyphColor));
}

INSTANTIATE_TEST_SUITE_P(Adapters, GlyphImages, ::testing::Values(Vga16, Vga32, Ega16, Cga, Herc));

TEST(RasteriseGlyph, ClampsTheCellAndCapturesItFromTheScreen) {
  StartScreen(Vga16);
  struct Case {
    std::uint16_t column, row, wantColumn, wantRow;
  } cases[] = {{0, 0, 1, 1}, {50, 17, 49, 16}, {65535, 3, 49, 3}, {12, 400, 12, 16}};
  for (const Case& c : cases) {
    ClearDevice();
    State.CursorColumn = c.column;
    State.ScreenRow = c.row;
    RasteriseGlyph(33);
    EXPECT_EQ(State.CursorColumn, c.wantColumn);
    EXPECT_EQ(State.ScreenRow, c.wantRow);
    EXPECT_TRUE(CellShowsGlyph(c.wantColumn, c.wantRow, 33, State.GlyphColor));
  }
}

TEST(BuildGlyphImages, LeavesTheFontSampleAndTheCursorAfterIt) {
  StartScreen(Vga16);
  ClearDevice();
  BuildGlyphImages();
  EXPECT_EQ(State.ScreenRow, 14);
  // Two columns past glyph 96, which stands at column 37.
  EXPECT_EQ(State.CursorColumn, 39);
  EXPECT_EQ(State.GlyphImageSize, ImageSize(0, 0, 13, 9));
  // The sample: glyph 1 at column 5 of row 6, glyph 61 at column 5 of row 12, glyph 96
  // at column 37 of row 14.
  EXPECT_TRUE(CellShowsGlyph(5, 6, 1, 11));
  EXPECT_TRUE(CellShowsGlyph(43, 10, 60, 11));
  // Glyphs in a row stand two columns apart: 79 comes 18 after 61, so 5 + 36 = 41.
  EXPECT_TRUE(CellShowsGlyph(41, 12, CursorGlyph, 12));
  EXPECT_TRUE(CellShowsGlyph(37, 14, 96, 11));
}

}  // namespace
