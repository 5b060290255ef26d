/*
 * Draws the fixed texts and key rows of the screen and turns a screen point back into a key.
 * ChartRows serves both DrawKeyboardChart and ChartKeyAt, so a key moved in the table moves in
 * both. Places are multiples of State's cell size, and LegendOffset shifts chart, legend and
 * indicator together, so these must be set before anything is drawn.
 */
#include "screen/screen_layout.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "charset/glyph_characters.h"
#include "charset/glyph_images.h"
#include "platform/graphics/graphics.h"
#include "state/program_state.h"
#include "state/read_key_char.h"

namespace {

// DrawKeyString is given no place of its own: the row and column go through State and are not put
// back afterwards.
void DrawKeysAt(std::uint16_t row, std::uint16_t column, std::string_view keys) {
  State.ScreenRow = row;
  State.CursorColumn = column;
  DrawKeyString(KeysOf(keys));
}

// The keyboard chart: each row of keys, its screen row past the legend offset and the
// column of its first key code.
struct ChartRow {
  // Both count from 1: at offset 0 and 9-pixel cells, row 18 covers y 153 to 161.
  std::uint16_t Row, Column;
  std::string_view Keys;
};
constexpr ChartRow ChartRows[] = {
    {18, 11, "    ! @ # $ % ^ & * ( )"},    {19, 11, "  ~ 1 2 3 4 5 6 7 8 9 0 _ +"},
    {20, 14, "  Q W E R T Y U I O P { }"},  {21, 15, "  A S D F G H J K L : \""},
    {22, 16, "  Z X C V B N M ,<.>/? |\\"},
};

// The title screen's texts, top to bottom, and its line of glyphs, as keys.
constexpr std::string_view TitleTexts[] = {
    "ZYLKA WORD PROCESSOR", "Acoustic-Visual Keyboard Layout.  See ZYLK3.DOC file.",
    "Cyrillic (Russian) Font : ", "Press any key to proceed .. "};
constexpr std::string_view TitleGlyphs = "{ojaly'cta hajat= kho[ky .. ";

}  // namespace

void ShowTitleScreen() {
  OutTextXY(0, 0, TitleTexts[0]);
  OutTextXY(20, 12, TitleTexts[1]);
  MoveTo(0, 3 * State.CellHeight);
  OutText(TitleTexts[2]);
  BuildGlyphImages();
  MoveTo(10 * State.CellWidth, 16 * State.CellHeight);
  OutText(TitleTexts[3]);
  DrawKeysAt(19, 10, TitleGlyphs);
  ShowCursor();
  ReadKeyChar();
}

std::string TitleScreenText() {
  LineString glyphs;
  glyphs.Length = static_cast<std::uint8_t>(TitleGlyphs.size());
  std::copy(TitleGlyphs.begin(), TitleGlyphs.end(), glyphs.Keys.begin());
  std::string text;
  for (std::string_view line : TitleTexts) {
    // Trailing blanks go, so "Font : " ends at the colon; for a line of blanks alone npos + 1
    // wraps to 0 and leaves it empty.
    text += line.substr(0, line.find_last_not_of(' ') + 1);
    text += '\n';
  }
  text += DocumentText(std::span(&glyphs, 1));
  return text.substr(0, text.find_last_not_of(" \n") + 1);
}

void DrawKeyboardChart() {
  const std::uint16_t offset = State.LegendOffset;
  ClearDevice();
  SetColor(State.LegendColor);
  int y = (offset + 17) * State.CellHeight - 3;
  Line(0, y, 49 * State.CellWidth, y);
  for (const ChartRow& row : ChartRows) DrawKeysAt(U16(offset + row.Row), row.Column, row.Keys);
  // Part of the Z row, kept as an image: in 13x9 cells at offset 0, x 208 to 520 and y 189 to 198.
  // The size must be known before the buffer is made and filled.
  int x1 = 16 * State.CellWidth, y1 = (offset + 21) * State.CellHeight;
  int x2 = 40 * State.CellWidth, y2 = (offset + 22) * State.CellHeight;
  State.ChartImageSize = ImageSize(x1, y1, x2, y2);
  State.ChartImage.assign(State.ChartImageSize, 0);
  GetImage(x1, y1, x2, y2, State.ChartImage);
}

void DrawLegend() {
  constexpr std::string_view left[] = {"F1=Clear Line", "F2=Delete Line", "F3=Insert Line Up",
                                       "F4=Clear Text", "ENTER=Insert Line Down"};
  constexpr std::string_view right[] = {"F6=Print Text", "F7=Save Text", "F8=Retr.Text",
                                        "F9=Print Font", "ESC=quit"};
  SetColor(State.LegendColor);
  // These five lines share the chart's rows, to the left and right of its keys.
  for (int i = 0; i < 5; ++i)
    OutTextXY(1, (State.LegendOffset + 17 + i) * State.CellHeight, left[i]);
  for (int i = 0; i < 5; ++i)
    OutTextXY(41 * State.CellWidth, (State.LegendOffset + 17 + i) * State.CellHeight, right[i]);
  SetColor(State.GlyphColor);
}

void ShowInsertIndicator(bool insertOff) {
  // Erasing draws the same letters again in colour 0, so both cases must use the same place.
  SetColor(insertOff ? 0 : State.StatusColor);
  OutTextXY(47 * State.CellWidth + 1, (State.LegendOffset + 17) * State.CellHeight, "INS");
  SetColor(State.LegendColor);
}

KeyCode ChartKeyAt(int x, int y) {
  // Column 1 starts at pixel 1, so x = 0 belongs to no cell.
  if (State.ChartImageSize == 0 || x < 1 || y < 0) return 0;
  const int width = State.CellWidth;
  const int column = (x - 1) / width + 1, row = y / State.CellHeight + 1;
  for (const ChartRow& r : ChartRows) {
    if (row != State.LegendOffset + r.Row) continue;
    // Columns outside the row's text count as blank, so a point one cell past either end still
    // finds the end key.
    auto keyIn = [&r](int c) -> KeyCode {
      const int i = c - r.Column;
      return i >= 0 && i < static_cast<int>(r.Keys.size())
                 ? static_cast<KeyCode>(r.Keys[static_cast<std::size_t>(i)])
                 : ' ';
    };
    // With 13-pixel cells '!' is in column 15 and '@' in 17. The blank between them covers x 196
    // to 208: up to 202 gives '!', from 203 '@'.
    KeyCode k = keyIn(column);
    // A blank between two keys is half the one's and half the other's.
    if (k == ' ') k = keyIn((x - 1) % width * 2 < width ? column - 1 : column + 1);
    return k == ' ' ? 0 : k;
  }
  return 0;
}
