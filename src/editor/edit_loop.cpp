#include "editor/edit_loop.h"

#include "charset/glyph_images.h"
#include "editor/copy_paste.h"
#include "editor/document.h"
#include "editor/document_file.h"
#include "editor/line_edits.h"
#include "editor/moves.h"
#include "editor/questions.h"
#include "output/printing.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/console.h"
#include "platform/keyboard/key_scans.h"
#include "platform/keyboard/keyboard.h"
#include "state/program_state.h"

namespace {

void DrawPositionIndicator() {
  std::string text = FormatNumber3(State.CursorColumn) + "/" + FormatNumber3(State.CurrentLine);
  OutTextXY(12 * State.CellWidth, (State.LegendOffset + 21) * State.CellHeight, text);
}

void RunCommand(LoopState& loop, std::uint8_t scan) {
  switch (scan) {
    case KeyScan::Esc:
      QuitQuestion(loop);
      break;
    case KeyScan::Backspace:
      DeleteBeforeCursor();
      break;
    case KeyScan::Enter:  // Insert Line Down
      if (!InsertLineDown()) Beep();
      break;
    case KeyScan::F1:  // Clear Line
      ClearCurrentLine();
      break;
    case KeyScan::F2:  // Delete Line
      DeleteCurrentLine();
      break;
    case KeyScan::F3:  // Insert Line Up
      if (!InsertLineUp()) Beep();
      break;
    case KeyScan::F4:  // Clear Text
      ClearAllQuestion();
      break;
    case KeyScan::F6:  // Print Text
      if (!PrintDocument(UsedLines())) Beep();
      break;
    case KeyScan::F7:  // Save Text
      SaveDocument();
      break;
    case KeyScan::F8:  // Retrieve Text
      RetrieveDocument();
      break;
    case KeyScan::F9:  // Print Font
      if (!PrintKeyboardChart()) Beep();
      break;
    case KeyScan::Home:
      MoveHome();
      break;
    case KeyScan::Up:
      MoveUp();
      break;
    case KeyScan::PgUp:
      PageUp();
      break;
    case KeyScan::Left:
      MoveLeft();
      break;
    case KeyScan::Right:
      MoveRight();
      break;
    case KeyScan::End:
      MoveEnd();
      break;
    case KeyScan::Down:
      MoveDown();
      break;
    case KeyScan::PgDn:
      PageDown();
      break;
    case KeyScan::Ins:
      ToggleTypingMode(loop);
      break;
    case KeyScan::Del:
      DeleteAtCursor();
      break;
    case KeyScan::F12:
      CopyText();
      break;
    case KeyScan::ShiftF12:
      PasteText(loop);
      break;
    case TextKey.Scan:
      TypeQueuedText(loop);
      break;
    default:  // every other key, the break request's (0, 0) among them, does nothing
      break;
  }
}

}  // namespace

void BeginEditing(LoopState& loop) {
  loop = {};
  State.CurrentLine = State.LineCount = State.CursorColumn = 1;
  State.ScreenRow = 1;
  ShowCursor();
  for (int n = 0; n <= MaxLines; ++n) State.TextLines[n] = {};
  State.DocumentName.clear();
  State.DocumentFile.clear();
  State.DocumentChanged = false;
}

void ShowPositionIndicator() {
  SetColor(State.StatusColor);
  DrawPositionIndicator();
}

void RunKey(LoopState& loop, KeyPair key) {
  // The counters have not changed since the indicator was drawn, so drawing it again
  // in colour 0 takes off exactly its strokes.
  SetColor(0);
  DrawPositionIndicator();
  SetColor(State.GlyphColor);
  if (key.Ascii >= 32 && key.Ascii <= 126) {
    if (!TypeKey(loop, key.Ascii)) Beep();
  } else {
    RunCommand(loop, key.Scan);
  }
  ShowCursor();
}

void EditLoop(const std::string& document) {
  LoopState loop;
  BeginEditing(loop);
  // The command line's document comes in as the loop first waits for a key, as F8 and
  // its name typed there would bring it.
  if (!document.empty()) {
    SetColor(State.GlyphColor);
    RetrieveDocument(document);
    ShowCursor();
  }
  while (!loop.QuitRequested) {
    ShowPositionIndicator();
    RunKey(loop, ReadKeyCodes());
  }
}
