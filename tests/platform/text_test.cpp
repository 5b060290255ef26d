/*
 * Draws text on a headless screen and reads the pixels back to check where the fonts put their
 * ink, how wide text measures, and how it clips and erases. The drawing calls share one screen,
 * text style, colour and current position, so what a test sets stays in force for its later calls.
 * InkBounds measures whatever is on the whole screen, while Picture clears the screen first and
 * lists the dots of one character, so calling it wipes earlier drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "headless.h"
#include "platform/video/framebuffer.h"
#include "support/graphics_probe.h"

namespace {

// Inclusive edges of the inked area. They start inside out, so the first inked pixel replaces all
// four, and a value no pixel has touched reads as empty.
struct Bounds {
  int X1 = 1 << 20, Y1 = 1 << 20, X2 = -(1 << 20), Y2 = -(1 << 20);
  bool Empty() const { return X2 < X1; }
};

Bounds InkBounds() {
  Bounds b;
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x)
      if (GetPixel(x, y)) {
        b.X1 = std::min(b.X1, x);
        b.Y1 = std::min(b.Y1, y);
        b.X2 = std::max(b.X2, x);
        b.Y2 = std::max(b.Y2, y);
      }
  return b;
}

// The pixels of one character drawn alone at (x, y), relative to that point.
std::vector<int> Picture(unsigned char c, int x, int y) {
  ClearDevice();
  OutTextXY(x, y, std::string(1, static_cast<char>(c)));
  // A dot two rows down and three columns right is stored as 2003. Column offsets span fewer than
  // 1000 values on this screen, so two dots never share a number, and the fixed scan order lets
  // equal pictures compare equal as vectors.
  std::vector<int> dots;
  for (int py = 0; py <= GetMaxY(); ++py)
    for (int px = 0; px <= GetMaxX(); ++px)
      if (GetPixel(px, py)) dots.push_back((py - y) * 1000 + (px - x));
  return dots;
}

std::string Printable() {
  std::string all;
  for (int c = 32; c < 127; ++c) all += static_cast<char>(c);
  return all;
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadlessGraphics(VGA, 0); }
};

TEST_F(Text, StartsInTheBitmapFontWithCapitalsFromTheTopRow) {
  EXPECT_EQ(TextWidth("ZYLKA WORD PROCESSOR"), 20 * 8);
  OutTextXY(20, 12, "ZYLKA WORD PROCESSOR");
  Bounds b = InkBounds();
  EXPECT_EQ(b.Y1, 12);
  EXPECT_EQ(b.Y2, 18);
  EXPECT_GE(b.X1, 20);
  EXPECT_LT(b.X2, 20 + 20 * 8);
}

TEST_F(Text, BitmapSizesMakeEveryDotASquare) {
  for (int size : {2, 3}) {
    for (char c : Printable()) {
      SetTextStyle(DefaultFont, 1);
      // The dots at size 1 are the pattern for the larger sizes. Each pixel is divided back to its
      // dot: at size 3, pixel (7, 4) belongs to dot (2, 1), stored as 1002.
      std::vector<int> small = Picture(static_cast<unsigned char>(c), 0, 0);
      SetTextStyle(DefaultFont, size);
      EXPECT_EQ(TextWidth(std::string(1, c)), 8 * size);
      Picture(static_cast<unsigned char>(c), 0, 0);
      for (int y = 0; y < 8 * size; ++y)
        for (int x = 0; x < 8 * size; ++x) {
          bool inked =
              std::find(small.begin(), small.end(), (y / size) * 1000 + x / size) != small.end();
          ASSERT_EQ(GetPixel(x, y) != 0, inked) << c << " size " << size << " at " << x << "," << y;
        }
    }
  }
}

TEST_F(Text, SmallFontAtSizeFourInksOneRowBelowTheTopAndAtMostEightBelowIt) {
  SetTextStyle(SmallFont, 4);
  const int x = 50, y = 100;
  const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::string descenders = "gjpqy", xHeight = "acemnorsuvwxz";
  for (char c : Printable()) {
    ClearDevice();
    std::string one(1, c);
    OutTextXY(x, y, one);
    Bounds b = InkBounds();
    // The space leaves the bounds inside out, and such bounds would pass the four edge limits
    // below without testing anything. That is also why the other characters must first be shown to
    // have ink.
    if (c == ' ') {
      EXPECT_TRUE(b.Empty());
      continue;
    }
    ASSERT_FALSE(b.Empty()) << c;
    EXPECT_GE(b.Y1, y + 1) << c;
    EXPECT_LE(b.Y2, y + 8) << c;
    // A blank column on the right keeps neighbours apart.
    EXPECT_GE(b.X1, x) << c;
    EXPECT_LE(b.X2, x + TextWidth(one) - 2) << c;
    if (capitals.find(c) != std::string::npos) {
      EXPECT_EQ(b.Y1, y + 1) << c;
      EXPECT_EQ(b.Y2, y + 6) << c;
    }
    if (descenders.find(c) != std::string::npos) {
      EXPECT_EQ(b.Y2, y + 8) << c;
    }
    if (xHeight.find(c) != std::string::npos) {
      EXPECT_EQ(b.Y1, y + 3) << c;
      EXPECT_EQ(b.Y2, y + 6) << c;
    }
  }
}

TEST_F(Text, EveryPrintableCharacterHasAPictureOfItsOwn) {
  for (int font : {DefaultFont, SmallFont}) {
    SetTextStyle(font, font == DefaultFont ? 1 : 4);
    std::set<std::vector<int>> seen;
    for (char c : Printable()) {
      std::vector<int> picture = Picture(static_cast<unsigned char>(c), 40, 40);
      // The insertion fails when an earlier character of this font gave the same dots. The space's
      // empty list counts too, so a second character without ink is caught.
      EXPECT_TRUE(seen.insert(picture).second) << "font " << font << " '" << c << "'";
    }
  }
}

TEST_F(Text, CharactersOutsidePrintableAsciiAreASmallBoxOfTheUsualWidth) {
  for (int font : {DefaultFont, SmallFont}) {
    SetTextStyle(font, font == DefaultFont ? 1 : 4);
    std::vector<int> box = Picture(127, 30, 30);
    EXPECT_FALSE(box.empty());
    for (int c : {0, 1, 13, 31, 128, 200, 255}) {
      // Built by length, so that code 0 is a character of the text and not its end.
      std::string one(1, static_cast<char>(c));
      EXPECT_EQ(Picture(static_cast<unsigned char>(c), 30, 30), box) << font << "/" << c;
      EXPECT_EQ(TextWidth(one), TextWidth("n")) << font << "/" << c;
    }
  }
}

TEST_F(Text, OutTextMovesRightByTextWidthAndOutTextXYLeavesThePosition) {
  const std::string texts[] = {"",  "F6=Print Text", "  1/  1",
                               "i", "\x80\xff_",     "   Enter path & file name: "};
  for (int font : {DefaultFont, SmallFont})
    for (int size : {1, 2, 3, 4, 5, 7, 10}) {
      SetTextStyle(font, size);
      for (const std::string& text : texts) {
        MoveTo(7, 30);
        OutText(text);
        EXPECT_EQ(GetX(), 7 + TextWidth(text)) << font << "/" << size << " '" << text << "'";
        EXPECT_EQ(GetY(), 30);
        OutTextXY(100, 40, text);
        EXPECT_EQ(GetX(), 7 + TextWidth(text));
        EXPECT_EQ(GetY(), 30);
      }
    }
}

TEST_F(Text, DrawingAgainInColourZeroRemovesExactlyWhatWasDrawn) {
  SetTextStyle(SmallFont, 4);
  SetColor(2);
  OutTextXY(533, 153, "F6=Print Text");
  OutTextXY(1, 189, "ENTER=Insert Line Down");
  const std::vector<std::uint8_t> before = Screen().Pixels();

  SetColor(14);
  OutTextXY(612, 153, "INS");
  EXPECT_NE(Screen().Pixels(), before);
  SetColor(0);
  OutTextXY(612, 153, "INS");
  EXPECT_EQ(Screen().Pixels(), before);

  // A prompt goes up in pieces, the file-name entry adds a character and its caret
  // one by one; one text in colour 0 takes all of it away again.
  for (int font : {DefaultFont, SmallFont})
    for (int size = 1; size <= 10; ++size) {
      SetTextStyle(font, size);
      SetColor(11);
      MoveTo(0, 40);
      // Each piece starts where the last one ended. The single text below hits the same pixels
      // only if the widths of the pieces add up without rounding differences.
      for (const char* piece : {"   Saved", " ", "LETTER.ZY .. ", "w", "_"}) OutText(piece);
      EXPECT_NE(Screen().Pixels(), before);
      SetColor(0);
      MoveTo(0, 40);
      OutText("   Saved LETTER.ZY .. w_");
      // Each round must restore the screen, as the next one compares with the same picture. At
      // size 10 the bitmap text is 24 * 80 = 1920 pixels wide, so clipped text is covered too.
      EXPECT_EQ(Screen().Pixels(), before) << font << "/" << size;
    }
}

TEST_F(Text, SmallFontTextsFitTheirPlacesOnTheScreen) {
  SetTextStyle(SmallFont, 4);
  // The limits are widths in pixels. INS, drawn at 612 in the test above, ends at column 638 at
  // the latest with its 27.
  struct Case {
    const char* text;
    int most;
  } cases[] = {{"ENTER=Insert Line Down", 150},
               {"F1=Clear Line", 150},
               {"F2=Delete Line", 150},
               {"F3=Insert Line Up", 150},
               {"F4=Clear Text", 150},
               {"F6=Print Text", 78},
               {"F7=Save Text", 78},
               {"F8=Retr.Text", 78},
               {"F9=Print Font", 78},
               {"ESC=quit", 78},
               {"INS", 27},
               {"300/300", 66},
               {"  1/  1", 66}};
  for (const Case& c : cases) EXPECT_LE(TextWidth(c.text), c.most) << c.text;
}

TEST_F(Text, StrokedSizesScaleTheGrid) {
  const std::string text = "F3=Insert Line Up";
  SetTextStyle(SmallFont, 4);
  int width = TextWidth(text);
  SetTextStyle(SmallFont, 8);
  EXPECT_EQ(TextWidth(text), 2 * width);
  OutTextXY(10, 20, "H");
  Bounds b = InkBounds();
  // At size 4 an H covers rows 1 to 6 below the top; doubled, its end points fall on 2 and 12,
  // hence 22 and 32. Dots doubled into blocks would reach 33 instead.
  EXPECT_EQ(b.Y1, 22);
  EXPECT_EQ(b.Y2, 32);
  EXPECT_EQ(b.X1, 10);
  EXPECT_EQ(b.X2, 18);
}

TEST_F(Text, TextClipsAtTheScreenEdgesWithoutWrapping) {
  for (int font : {DefaultFont, SmallFont}) {
    SetTextStyle(font, font == DefaultFont ? 1 : 4);
    ClearDevice();
    OutTextXY(634, 50, "WWW");
    OutTextXY(-9, 100, "MMM");
    OutTextXY(300, GetMaxY() - 3, "Wgy");
    OutTextXY(300, -4, "Wgy");
    // What runs off one side must not come back on the other.
    auto ink = [](int x1, int y1, int x2, int y2) {
      int dots = 0;
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) dots += GetPixel(x, y) != 0;
      return dots;
    };
    EXPECT_GT(ink(630, 50, 639, 58), 0) << font;
    // The boxes reach above and below the text rows, since ink wrapped in memory would land a row
    // lower at the left, or a row higher at the right.
    EXPECT_EQ(ink(0, 40, 20, 70), 0) << font;
    EXPECT_GT(ink(0, 100, 10, 108), 0) << font;
    EXPECT_EQ(ink(619, 90, 639, 120), 0) << font;
  }
}

}  // namespace
