/*
 * Draws through the graphics calls on a headless screen and reads the result back, mostly with
 * GetPixel. The screen, colour, position and registered drivers are state shared between calls, so
 * the fixture starts VGA mode 0, 640 by 200 in 16 colours, before each of its tests. Tests outside
 * the fixture set up what they need themselves.
 */
#include <gtest/gtest.h>

#include "headless.h"
#include "platform/video/framebuffer.h"
#include "support/graphics_probe.h"
#include "support/program_start.h"

namespace {

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadlessGraphics(VGA, 0); }
};

// GetMaxX, GetMaxY and GetMaxColor give the last valid number, hence the added one. Drawing starts
// in the highest colour, such as 15 of 16.
TEST(GraphicsModes, HaveTheSizesAndColoursOfTheirAdapters) {
  struct Case {
    std::int16_t driver, mode;
    int width, height, colours;
  } cases[] = {{CGA, 4, 640, 200, 2},      {MCGA, 4, 640, 200, 2},   {EGA, 0, 640, 200, 16},
               {EGA, 1, 640, 350, 16},     {EGA64, 0, 640, 200, 16}, {EGAMono, 3, 640, 350, 2},
               {HercMono, 0, 720, 348, 2}, {VGA, 0, 640, 200, 16},   {VGA, 1, 640, 350, 16}};
  for (const Case& c : cases) {
    StartHeadlessGraphics(c.driver, c.mode);
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(GetMaxX() + 1, c.width) << c.driver << "/" << c.mode;
    EXPECT_EQ(GetMaxY() + 1, c.height) << c.driver << "/" << c.mode;
    EXPECT_EQ(GetMaxColor() + 1, c.colours) << c.driver << "/" << c.mode;
    EXPECT_EQ(GetColor(), c.colours - 1);
  }
}

// With only the CGA driver registered, VGA is refused, and that failure does not keep the next
// InitGraph from succeeding.
TEST(GraphicsModes, NeedTheirDriverRegistered) {
  StartProgram();
  ResetGraphics();
  RegisterBGIdriver(LinkedImage::CGADriver);
  InitGraph(VGA, 0);
  EXPECT_EQ(GraphResult(), grInvalidDriver);
  InitGraph(CGA, 4);
  EXPECT_EQ(GraphResult(), grOk);
}

TEST(Registration, FailsWhereATestSaysSoAndForTheWrongKind) {
  ResetGraphics();
  EXPECT_GE(RegisterBGIdriver(LinkedImage::CGADriver), 0);
  EXPECT_GE(RegisterBGIfont(LinkedImage::SmallFont), 0);
  EXPECT_LT(RegisterBGIfont(LinkedImage::HercDriver), 0);
  // The forced failure lasts until ResetGraphics, after which the same font registers.
  FailRegistrationOf(LinkedImage::GothicFont);
  EXPECT_LT(RegisterBGIfont(LinkedImage::GothicFont), 0);
  ResetGraphics();
  EXPECT_GE(RegisterBGIfont(LinkedImage::GothicFont), 0);
}

TEST_F(Graphics, LineDrawsBothEndPointsOnePixelWide) {
  SetColor(2);
  Line(10, 20, 16, 20);
  // The loop goes one pixel past each end, so a line drawn too long fails as well.
  for (int x = 9; x <= 17; ++x) EXPECT_EQ(GetPixel(x, 20), x >= 10 && x <= 16 ? 2 : 0) << x;
  EXPECT_EQ(GetPixel(13, 19), 0);
  EXPECT_EQ(GetPixel(13, 21), 0);
  Line(5, 5, 5, 5);
  EXPECT_EQ(GetPixel(5, 5), 2);
  Line(30, 40, 33, 43);  // a diagonal takes one pixel a row
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(GetPixel(30 + i, 40 + i), 2);
  EXPECT_EQ(GetPixel(31, 40), 0);
}

TEST_F(Graphics, ImageRoundTripTakesBothCorners) {
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 14; ++x) PutPixel(100 + x, 50 + y, (x + y) % 16);
  // Both corners belong to the image: columns 100 to 113 make 14 and rows 50 to 59 make 10.
  ImageBuffer image(ImageSize(100, 50, 113, 59));
  GetImage(100, 50, 113, 59, image);
  ClearDevice();
  PutImage(300, 100, image, CopyPut);
  for (int y = -1; y <= 10; ++y)
    for (int x = -1; x <= 14; ++x) {
      bool inside = x >= 0 && x < 14 && y >= 0 && y < 10;
      EXPECT_EQ(GetPixel(300 + x, 100 + y), inside ? (x + y) % 16 : 0) << x << "," << y;
    }
}

// Rows are copied in pieces of different sizes by width; every width takes each of its
// pixels and nothing beside them, in each of the three ways of putting.
TEST_F(Graphics, ImagesOfEveryWidthPutExactlyTheirPixels) {
  for (int width = 1; width <= 24; ++width) {
    ClearDevice();
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < width; ++x) PutPixel(x, y, 1 + (x + 3 * y) % 15);
    ImageBuffer image(ImageSize(0, 0, width - 1, 2));
    GetImage(0, 0, width - 1, 2, image);
    for (PutOp op : {CopyPut, XORPut, OrPut}) {
      // The area is painted with 4 again before each operation, since the previous one left its
      // result there. The margin around the image must still be 4 afterwards.
      for (int y = 9; y <= 13; ++y)
        for (int x = 99; x <= 101 + width; ++x) PutPixel(x, y, 4);
      PutImage(100, 10, image, op);
      for (int y = 9; y <= 13; ++y)
        for (int x = 99; x <= 101 + width; ++x) {
          int want = 4;
          if (x >= 100 && x < 100 + width && y >= 10 && y <= 12) {
            // The image's colours run from 1 to 15, never 0. For c = 4 over the 4 already there,
            // copying gives 4, XOR 0 and OR 4; for c = 1 they give 1, 5 and 5.
            int c = 1 + (x - 100 + 3 * (y - 10)) % 15;
            want = op == CopyPut ? c : op == XORPut ? (4 ^ c) : (4 | c);
          }
          ASSERT_EQ(GetPixel(x, y), want)
              << "width " << width << ", op " << op << " at " << x << "," << y;
        }
    }
  }
}

TEST_F(Graphics, XorTwiceRestoresAndOrCombinesColourNumbers) {
  PutPixel(0, 0, 11);
  PutPixel(1, 0, 3);
  ImageBuffer image(ImageSize(0, 0, 1, 0));
  GetImage(0, 0, 1, 0, image);
  PutPixel(20, 5, 6);
  PutPixel(21, 5, 8);
  PutImage(20, 5, image, OrPut);
  // 6 | 11 is 15; the XOR with 11 below makes it 4, and the second XOR brings 15 back.
  EXPECT_EQ(GetPixel(20, 5), 6 | 11);
  EXPECT_EQ(GetPixel(21, 5), 8 | 3);
  PutImage(20, 5, image, XORPut);
  EXPECT_EQ(GetPixel(20, 5), (6 | 11) ^ 11);
  PutImage(20, 5, image, XORPut);
  EXPECT_EQ(GetPixel(20, 5), 6 | 11);
  PutImage(20, 5, image, CopyPut);
  EXPECT_EQ(GetPixel(20, 5), 11);
}

TEST_F(Graphics, NothingIsWrittenOutsideTheScreen) {
  const std::size_t size = Screen().Pixels().size();
  SetColor(15);
  Line(-50, -10, 700, 250);
  PutPixel(-1, 0, 15);
  PutPixel(640, 199, 15);
  ImageBuffer image(ImageSize(0, 0, 13, 9), 0);
  GetImage(0, 0, 13, 9, image);  // the line's pixels
  PutImage(634, 195, image, CopyPut);
  PutImage(-5, -5, image, OrPut);
  PutImage(-100, 500, image, CopyPut);
  // An unchanged pixel count shows that drawing past the edges did not make the screen's store
  // grow.
  EXPECT_EQ(Screen().Pixels().size(), size);
  // Put at (634, 195), pixel (5, 4) lands on the screen's last one. Its byte follows 4 leading
  // bytes and four rows of 14: 4 + 56 + 5 = 65.
  EXPECT_EQ(GetPixel(639, 199), image[4 + 4 * 14 + 5]);  // pixel (5, 4) of the image
}

// The lowest bit of the colour number survives: 11 is odd and becomes 1, 14 is even and becomes 0.
TEST_F(Graphics, TwoColourModesKeepOnlyColourOne) {
  StartHeadlessGraphics(CGA, 4);
  PutPixel(3, 3, 11);
  EXPECT_EQ(GetPixel(3, 3), 1);
  SetColor(14);
  EXPECT_EQ(GetColor(), 0);
}

TEST(ImageSizes, OfTheLargestCellAndTheChartStripFitSixteenBits) {
  EXPECT_EQ(ImageSize(0, 0, 14, 15), 4 + 15 * 16);        // a Hercules cell
  EXPECT_EQ(ImageSize(0, 0, 24 * 14, 15), 4 + 337 * 16);  // the chart strip on Hercules
  // 640 * 350 + 4 is 224004, which sixteen bits cannot hold, so the size comes back as 0xFFFF.
  EXPECT_EQ(ImageSize(0, 0, 639, 349), 0xFFFF);           // too large says so
}

TEST_F(Graphics, ClearDeviceBlanksAndHomes) {
  PutPixel(10, 10, 5);
  MoveTo(7, 8);
  // From (7, 8) the move leads to (10, 6), away from the origin, so that the homing by ClearDevice
  // can be seen.
  MoveRel(3, -2);
  EXPECT_EQ(GetX(), 10);
  EXPECT_EQ(GetY(), 6);
  ClearDevice();
  EXPECT_EQ(GetPixel(10, 10), 0);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
}

}  // namespace
