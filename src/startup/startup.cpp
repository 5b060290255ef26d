#include "startup/startup.h"

#include <csignal>
#include <new>

#include "charset/glyph_characters.h"
#include "charset/glyph_font.h"
#include "charset/layout_tables.h"
#include "editor/document.h"
#include "editor/edit_loop.h"
#include "output/rescue.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/key_translator.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime.h"
#include "platform/shutdown.h"
#include "screen/adapter.h"
#include "screen/screen_layout.h"
#include "state/program_state.h"

namespace {

// Ends made from outside the program's own dialogue, where the user's text would
// otherwise be lost.
bool EndedFromOutside(int code) {
  return code == 255 || code == 128 + SIGTERM || code == 128 + SIGHUP;
}

void StartUp(const std::string& document) {
  LoadKeyScript();
  // No critical-error handler to put back here: a device fault fails its operation.
  State.BlankLine.Keys.fill(' ');
  State.BlankLine.Length = LineWidth;
  LoadGlyphFont();
  BuildLayoutTables();
  SetTextKeys(KeyShowing);
  SelectGraphicsMode();
  ShowTitleScreen();
  DrawKeyboardChart();
  SetTextStyle(SmallFont, 4);
  DrawLegend();
  EditLoop(document);
  CloseGraph();
  EndProgram(0);
}

}  // namespace

int RunProgram(const std::string& document) {
  int code = 0;
  try {
    StartUp(document);
  } catch (const ProgramEnd& end) {
    code = end.Code;
    if (EndedFromOutside(code)) RescueDocument(UsedLines());
  } catch (const std::bad_alloc&) {
    try {
      RunError(RunErrorHeapOverflow, "memory allocation");
    } catch (const ProgramEnd& end) {
      code = end.Code;
    }
  }
  ShutdownPlatform();
  return code;
}
