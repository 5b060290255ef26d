// The page is redrawn piecemeal; these check that the pieces always add up to the
// document, and that they stay pieces.
#include <gtest/gtest.h>

#include <random>

#include "editor_fixture.h"
#include "platform/host.h"
#include "platform/keyboard/key_scans.h"
#include "support/whole_document.h"

namespace {

// A long random run of keys at the page's edges and with a full document, pastes among
// them: after every pass the screen shows exactly the document.
class RandomKeys : public ::testing::TestWithParam<ScreenSettings> {};

// Text to paste: what glyphs show, line ends of both kinds now and then, and what no
// glyph shows.
std::string RandomClipboard(std::mt19937& random) {
  static constexpr const char* pieces[] = {
      "а",  "Ж", "я",    "й", "1", " ", ",", "?", "\u2581", "Ё",
      "\t", "Z", "\xFF", "щ", "Б", "ю", "0", ".", "\n",     "\r\n",
  };
  std::string text;
  for (int n = std::uniform_int_distribution<int>(0, 60)(random); n > 0; --n)
    text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
  return text;
}

KeyPair RandomKey(std::mt19937& random, int& enters) {
  static constexpr KeyPair commands[] = {
      {KeyScan::Backspace, 8},
      {KeyScan::Enter, 13},
      {KeyScan::F1, 0},
      {KeyScan::F2, 0},
      {KeyScan::F3, 0},
      {KeyScan::Home, 0},
      {KeyScan::Up, 0},
      {KeyScan::PgUp, 0},
      {KeyScan::Left, 0},
      {KeyScan::Right, 0},
      {KeyScan::End, 0},
      {KeyScan::Down, 0},
      {KeyScan::PgDn, 0},
      {KeyScan::Ins, 0},
      {KeyScan::Del, 0},
      {KeyScan::Backspace, 127},
      CopyKey,
      PasteKey,
  };
  int pick = std::uniform_int_distribution<int>(0, 99)(random);
  if (pick < 45) {  // typing, a few keys at a time
    auto k = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(32, 126)(random));
    return {0x10, k};
  }
  // Runs of Enter fill the document up to its 300 lines now and then.
  if (pick < 50 || enters > 0) {
    if (enters == 0 && pick < 47) enters = std::uniform_int_distribution<int>(20, 120)(random);
    if (enters > 0) --enters;
    return {KeyScan::Enter, 13};
  }
  KeyPair key =
      commands[std::uniform_int_distribution<std::size_t>(0, std::size(commands) - 1)(random)];
  if (key == PasteKey) PutClipboardText(RandomClipboard(random));
  return key;
}

TEST_P(RandomKeys, LeaveThePageAsTheDocumentIs) {
  StartMainScreen(GetParam());
  LoopState loop;
  BeginEditing(loop);
  std::mt19937 random(20261222);
  int enters = 0;
  int fullDocument = 0;
  for (int pass = 0; pass < 6000; ++pass) {
    ShowPositionIndicator();
    KeyPair key = RandomKey(random, enters);
    {
      CapturedOutput quiet;  // the bells of refused keys
      RunKey(loop, key);
    }
    fullDocument += State.LineCount == MaxLines;
    ASSERT_TRUE(PageMatchesDocument())
        << "after pass " << pass << ", key " << int(key.Scan) << "/" << int(key.Ascii);
  }
  EXPECT_GT(fullDocument, 0) << "the run never reached 300 lines";
}

INSTANTIATE_TEST_SUITE_P(Pages, RandomKeys, ::testing::Values(Vga16, Vga32), [](const auto& info) {
  return std::to_string(info.param.PageLines) + "_lines";
});

// How many images a key puts on the screen.
long ImagesFor(LoopState& loop, KeyPair key) {
  ShowPositionIndicator();
  DrawCounts() = {};
  RunKey(loop, key);
  return DrawCounts().PutImages;
}

TEST(RedrawCounts, ATypedKeyPutsOneGlyphAndTheCursor) {
  StartMainScreen(Vga16);
  LoopState loop;
  BeginEditing(loop);
  EXPECT_EQ(ImagesFor(loop, {0x1E, 'a'}), 2);
  EXPECT_EQ(DrawCounts().PutPixels, 0);
}

// What the window is sent for a key: the typed cell with the cursor beside it, and the
// position indicator, each a rectangle of its own, not the box around them all.
TEST(RedrawCounts, ATypedKeyChangesItsCellTheCursorAndTheIndicatorOnly) {
  StartMainScreen(Vga16);
  LoopState loop;
  BeginEditing(loop);
  for (char c : std::string("abcdefghij")) RunKey(loop, {0x10, static_cast<std::uint8_t>(c)});
  RunKey(loop, {KeyScan::Enter, 13});
  for (char c : std::string("abc")) RunKey(loop, {0x10, static_cast<std::uint8_t>(c)});
  ShowPositionIndicator();
  Screen().TakeDirty();
  ShowPositionIndicator();
  RunKey(loop, {0x10, 'x'});
  ShowPositionIndicator();
  std::vector<Rect> changed = Screen().TakeDirty();
  ASSERT_FALSE(changed.empty());
  // Column 4 of row 2, and the cursor's cell after it.
  EXPECT_EQ(changed.front(), (Rect{CellX(4), CellY(2), CellX(5) + 13, CellY(2) + 9}));
  EXPECT_LE(changed.size(), 4u);
  long area = 0;
  for (const Rect& r : changed) area += static_cast<long>(r.X2 - r.X1 + 1) * (r.Y2 - r.Y1 + 1);
  EXPECT_LE(area, 3 * 14 * 10);  // about three cells
}

TEST(RedrawCounts, MovingWithinThePagePutsOnlyCursorImages) {
  StartMainScreen(Vga16);
  LoopState loop;
  BeginEditing(loop);
  for (const char* line : {"abc", "defgh", "ij"}) {
    for (const char* c = line; *c; ++c) RunKey(loop, {0x10, static_cast<std::uint8_t>(*c)});
    RunKey(loop, {KeyScan::Enter, 13});
  }
  for (KeyPair key : {KeyPair{KeyScan::Up, 0}, KeyPair{KeyScan::Up, 0}, KeyPair{KeyScan::Right, 0},
                      KeyPair{KeyScan::End, 0}, KeyPair{KeyScan::Home, 0},
                      KeyPair{KeyScan::Down, 0}, KeyPair{KeyScan::PgUp, 0}}) {
    long images = ImagesFor(loop, key);
    EXPECT_LE(images, 2) << int(key.Scan);  // the mark off the old cell, on the new one
  }
  EXPECT_EQ(ImagesFor(loop, {KeyScan::Left, 0}),
            1);  // Left at column 1: the mark laid on again, nothing else
}

TEST(RedrawCounts, AScrollPutsTheGlyphsItDrawsAndBlanksOnlyWhatTheyLeave) {
  StartMainScreen(Vga16);
  LoopState loop;
  BeginEditing(loop);
  // 20 lines of 1..9 characters, then back to the top and down to the bottom row.
  auto length = [](int n) { return n * 5 % 9 + 1; };
  for (int n = 1; n <= 20; ++n) {
    for (int i = 0; i < length(n); ++i) RunKey(loop, {0x10, 'x'});
    if (n < 20) RunKey(loop, {KeyScan::Enter, 13});
  }
  for (int i = 0; i < 40; ++i) RunKey(loop, {KeyScan::Up, 0});
  for (int i = 0; i < 15; ++i) RunKey(loop, {KeyScan::Down, 0});
  ASSERT_EQ(State.ScreenRow, 16);
  // Down on the bottom row: rows 1..16 showed lines 1..16 and show lines 2..17; a row
  // blanks the cells of its old line that its new line leaves.
  long blanked = 0, drawn = 0;
  for (int n = 1; n <= 16; ++n) blanked += std::max(0, length(n) - length(n + 1));
  for (int n = 2; n <= 17; ++n) drawn += length(n);
  EXPECT_GT(blanked, 0);
  EXPECT_EQ(ImagesFor(loop, {KeyScan::Down, 0}), 1 + blanked + drawn + 1);
}

// A repainted row ends in the pixels that blanking every cell of the old line and then
// drawing the new one leave. The glyph images here ink every pixel, their edge columns,
// which the neighbouring cells' images overlap, too, each glyph in colours of its own;
// some lines hold key codes that have no glyph.
TEST(RepaintRow, EndsAsBlankingEveryOldCellFirstWould) {
  const std::string full(LineWidth, 'q');
  const std::pair<std::string, std::string> cases[] = {
      {"abcdef", "xy"},
      {"ab", "uvwxyz"},
      {"abc", "def"},
      {"", "abc"},
      {"abc", ""},
      {full, full},
      {"a\x05c\xC8"
       "e",
       "vwxyz"},
      {"abcde", "a\x05c\xC8"},
      {full, "m\x01\x01"},
  };
  for (const auto& [previous, now] : cases) {
    std::vector<std::uint8_t> pictures[2];
    for (auto& picture : pictures) {
      StartMainScreen(Vga32);
      for (int g = 1; g <= 96; ++g) {
        ImageBuffer& image = State.GlyphImages[g];
        for (std::size_t i = 4; i < image.size(); ++i)
          image[i] = static_cast<std::uint8_t>((static_cast<std::size_t>(g) * 7 + i) % 15 + 1);
      }
      AssignLine(State.TextLines[1], KeysOf(previous));
      AssignLine(State.TextLines[2], KeysOf(now));
      State.ScreenRow = 3;
      State.CursorColumn = 1;
      DrawKeyString(KeysOf(TextLine(1)));  // what the row showed
      State.CursorColumn = 1;
      if (&picture == &pictures[0]) {
        RepaintRow(1, 2);
      } else {
        DrawKeyString(KeysOf(SpacesOf(TextLine(1).Length)));
        State.CursorColumn = 1;
        DrawKeyString(KeysOf(TextLine(2)));
      }
      const Framebuffer& fb = Screen();
      for (int y = 0; y < fb.Height(); ++y)
        for (int x = 0; x < fb.Width(); ++x) picture.push_back(fb.At(x, y));
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "'" << previous << "' repainted as '" << now << "'";
  }
}

}  // namespace
