#include "screen/adapter.h"

#include <cstdint>
#include <string_view>

#include "platform/ascii.h"
#include "platform/keyboard/console.h"
#include "platform/runtime.h"
#include "state/program_state.h"
#include "state/read_key_char.h"

namespace {

struct AdapterSettings {
  std::int16_t Driver, Mode;
  std::uint16_t Glyph, Legend, Cursor, Status;
  std::uint16_t CellWidth, CellHeight;
};

// The settings for a 16-line page; the 32-line answer changes some of them. EGA64 has
// only its 640x200 mode in 16 colours, so it keeps the 9-pixel cell that fits it.
constexpr AdapterSettings Settings[] = {
    {CGA, 4, 1, 1, 1, 1, 13, 9},      {MCGA, 4, 1, 1, 1, 1, 13, 9},
    {EGA, 0, 11, 2, 14, 14, 13, 9},   {EGA64, 0, 11, 2, 12, 14, 13, 9},
    {EGAMono, 3, 1, 1, 1, 1, 13, 15}, {HercMono, 0, 1, 1, 1, 1, 14, 15},
    {VGA, 0, 11, 2, 12, 14, 13, 9},
};

// A start-up that cannot go on is a failure, so it ends with exit code 1.
constexpr int StartUpFailed = 1;

[[noreturn]] void GraphicsNotAdequate() {
  ConsoleWriteLine("\aGraphics not adequate for this program. Aborting program.");
  EndProgram(StartUpFailed);
}

bool WantsThirtyTwoLines() {
  ConsoleWrite("Default page size is 16 lines. Do you wish 32 lines (Y/N) [N] ? ");
  std::uint8_t answer = ReadKeyChar();
  answer = AsciiUpper(answer);
  return answer == 'Y';
}

}  // namespace

void UseThirtyTwoLines() {
  State.PageLines = 32;
  State.LegendOffset = 16;
  State.GraphMode = 1;
  if (State.GraphDriver == EGA) State.CursorColor = 12;
}

void RegisterLinkedGraphics() {
  for (LinkedImage driver :
       {LinkedImage::CGADriver, LinkedImage::EGAVGADriver, LinkedImage::HercDriver})
    if (RegisterBGIdriver(driver) < 0) EndProgram(StartUpFailed);
  for (LinkedImage font : {LinkedImage::GothicFont, LinkedImage::SansSerifFont,
                           LinkedImage::SmallFont, LinkedImage::TriplexFont})
    if (RegisterBGIfont(font) < 0) EndProgram(StartUpFailed);
}

bool UseAdapterSettings(std::int16_t driver) {
  const AdapterSettings* settings = nullptr;
  for (const AdapterSettings& s : Settings)
    if (s.Driver == driver) settings = &s;
  if (!settings) return false;
  State.GraphMode = settings->Mode;
  State.GlyphColor = settings->Glyph;
  State.LegendColor = settings->Legend;
  State.CursorColor = settings->Cursor;
  State.StatusColor = settings->Status;
  State.CellWidth = settings->CellWidth;
  State.CellHeight = settings->CellHeight;
  return true;
}

void SelectGraphicsMode() {
  RegisterLinkedGraphics();
  DetectGraph(State.GraphDriver, State.GraphMode);
  if (State.GraphDriver < 1) GraphicsNotAdequate();
  State.LegendOffset = 0;
  // No driver serves the other adapters, so for the program they are no graphics.
  if (!UseAdapterSettings(State.GraphDriver)) GraphicsNotAdequate();
  if (State.GraphDriver == EGA) {
    ConsoleWriteLine("Your graphics system has been detected as EGA color.");
    if (WantsThirtyTwoLines()) UseThirtyTwoLines();
  } else if (State.GraphDriver == VGA) {
    ConsoleWriteLine("");
    ConsoleWriteLine("Your graphics system has been detected as VGA color.");
    if (WantsThirtyTwoLines()) UseThirtyTwoLines();
  }
  InitGraph(State.GraphDriver, State.GraphMode);
  SetColor(State.LegendColor);
}
