#include "editor/edit_loop.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "charset/glyph_characters.h"
#include "charset/glyph_images.h"
#include "editor/document.h"
#include "editor/document_file.h"
#include "editor/document_title.h"
#include "editor/prompts.h"
#include "output/printing.h"
#include "platform/graphics/graphics.h"
#include "platform/host.h"
#include "platform/keyboard/console.h"
#include "platform/keyboard/keyboard.h"
#include "screen/screen_layout.h"
#include "state/program_state.h"

namespace {

LineString& CurrentText() {
  return State.TextLines[State.CurrentLine];
}

void DrawPositionIndicator() {
  std::string text = FormatNumber3(State.CursorColumn) + "/" + FormatNumber3(State.CurrentLine);
  OutTextXY(12 * State.CellWidth, (State.LegendOffset + 21) * State.CellHeight, text);
}

void BlankCursorRow() {
  State.CursorColumn = 1;
  DrawKeyString(KeysOf(State.BlankLine));
  State.CursorColumn = 1;
}

// False, and nothing changes, when insert mode finds the line full.
bool TypeKey(LoopState& loop, KeyCode k) {
  LineString& line = CurrentText();
  const std::uint16_t column = State.CursorColumn;
  if (loop.Mode == TypingMode::Overwrite) {
    NoteDocumentChanged();
    // Once the line is full, each further key replaces its last character.
    if (line.Length >= column) {
      line.Keys[column - 1] = k;
    } else {
      line.Keys[line.Length++] = k;
    }
    DrawKeyGlyph(k);
    if (column < LineWidth) State.CursorColumn = U16(column + 1);
    return true;
  }
  if (line.Length == LineWidth) return false;
  NoteDocumentChanged();
  std::copy_backward(line.Keys.begin() + column - 1, line.Keys.begin() + line.Length,
                     line.Keys.begin() + line.Length + 1);
  line.Keys[column - 1] = k;
  ++line.Length;
  RedrawCurrentLine();
  State.CursorColumn = column < LineWidth ? U16(column + 1) : column;
  return true;
}

// Backspace and Del: the character at the cursor goes, the line closes up, and the
// glyph that stood last is wiped.
void DeleteAtCursor() {
  LineString& line = CurrentText();
  const std::uint16_t column = State.CursorColumn;
  if (column <= line.Length) {
    NoteDocumentChanged();
    std::copy(line.Keys.begin() + column, line.Keys.begin() + line.Length,
              line.Keys.begin() + column - 1);
    --line.Length;
  }
  RedrawCurrentLine();
  DrawKeyGlyph(' ');
  State.CursorColumn = column;
}

void ScrollBackOneLine() {
  --State.CurrentLine;
  State.CursorColumn = 1;
  State.ScreenRow = 1;
  for (std::uint16_t i = State.CurrentLine; i < State.CurrentLine + State.PageLines; ++i)
    RepaintRow(U16(i + 1), i);
  State.ScreenRow = 1;
}

// The page has moved on one line, to end at the current line: every row shows the line
// after the one it showed, and the cursor is on the bottom row.
void RepaintPageMovedOnOneLine() {
  State.ScreenRow = 1;
  for (std::uint16_t i = U16(State.CurrentLine - State.PageLines + 1); i <= State.CurrentLine; ++i)
    RepaintRow(U16(i - 1), i);
  State.ScreenRow = State.PageLines;
}

void ScrollOnOneLine() {
  ++State.CurrentLine;
  State.CursorColumn = 1;
  RepaintPageMovedOnOneLine();
}

void PageBack() {
  State.ScreenRow = 1;
  State.CursorColumn = 1;
  const std::uint16_t old = State.CurrentLine;
  State.CurrentLine =
      State.CurrentLine > State.PageLines ? U16(State.CurrentLine - State.PageLines) : 1;
  for (std::uint16_t i = State.CurrentLine; i < State.CurrentLine + State.PageLines; ++i)
    RepaintRow(State.CurrentLine == 1 ? U16(old + i - 1) : U16(i + State.PageLines), i);
  State.ScreenRow = 1;
}

void ToBottomOfPage() {
  const std::uint16_t bottom = U16(State.CurrentLine + State.PageLines - State.ScreenRow);
  if (bottom < State.LineCount) {
    State.CurrentLine = bottom;
    State.ScreenRow = State.PageLines;
  } else {
    State.ScreenRow = U16(State.ScreenRow + State.LineCount - State.CurrentLine);
    State.CurrentLine = State.LineCount;
  }
  State.CursorColumn = 1;
}

void PageOn() {
  State.ScreenRow = 1;
  State.CursorColumn = 1;
  ++State.CurrentLine;
  for (std::uint16_t i = State.CurrentLine; i < State.CurrentLine + State.PageLines; ++i)
    RepaintRow(U16(i - State.PageLines), i);
  State.ScreenRow = 1;
}

// Rows r .. PageLines after a line was opened at or above row r.
void RepaintFromRowAfterOpening(std::uint16_t r) {
  for (std::uint16_t i = State.CurrentLine; i <= State.CurrentLine + State.PageLines - r; ++i)
    RepaintRow(U16(i + 1), i);
  State.ScreenRow = r;
}

void OpenLineBelow() {
  NoteDocumentChanged();
  HideCursor();
  ++State.CurrentLine;
  ++State.LineCount;
  State.CursorColumn = 1;
  if (State.ScreenRow < State.PageLines) {
    ++State.ScreenRow;
    // After the old last line the new line is already empty, and so is its row.
    if (State.CurrentLine < State.LineCount) {
      ShiftLinesDown(State.CurrentLine);
      RepaintFromRowAfterOpening(State.ScreenRow);
    }
    return;
  }
  if (State.CurrentLine < State.LineCount) ShiftLinesDown(State.CurrentLine);
  RepaintPageMovedOnOneLine();
}

// Enter: false, and nothing changes, when the document has its 300 lines.
bool InsertLineDown() {
  if (State.LineCount == MaxLines) return false;
  OpenLineBelow();
  return true;
}

void OpenLineAtCursor() {
  NoteDocumentChanged();
  HideCursor();
  ++State.LineCount;
  State.CursorColumn = 1;
  ShiftLinesDown(State.CurrentLine);
  if (State.ScreenRow < State.PageLines)
    RepaintFromRowAfterOpening(State.ScreenRow);
  else
    BlankCursorRow();
}

void DeleteCurrentLine() {
  if (State.LineCount > 1 || CurrentText().Length > 0) NoteDocumentChanged();
  if (State.CurrentLine == 1 && State.LineCount == 1 && State.ScreenRow == 1) {
    CurrentText() = {};
    BlankCursorRow();
    return;
  }
  HideCursor();
  State.CursorColumn = 1;
  const std::uint16_t r = State.ScreenRow;
  if (State.CurrentLine < State.LineCount) {
    ShiftLinesUp(State.CurrentLine);
    BlankCursorRow();
    DrawKeyString(KeysOf(TextLine(State.CurrentLine)));
    if (r < State.PageLines) {
      State.ScreenRow = U16(r + 1);
      State.CursorColumn = 1;
      for (std::uint16_t i = U16(State.CurrentLine + 1);
           i <= State.CurrentLine + State.PageLines - r; ++i)
        RepaintRow(U16(i - 1), i);
    }
    State.ScreenRow = r;
    State.CursorColumn = 1;
    return;
  }
  CurrentText() = {};
  BlankCursorRow();
  --State.LineCount;
  if (r > 1) {
    State.ScreenRow = U16(r - 1);
    --State.CurrentLine;
  } else {
    // The last line stood on row 1: the page moves back one line to show the new last one.
    ScrollBackOneLine();
  }
}

void ClearAllQuestion() {
  OpenPrompt();
  WritePrompt("   Clear all text? Are you sure (Y/N) ? ");
  if (AskYesNo() == 'Y') {
    if (State.LineCount > 1 || State.TextLines[1].Length > 0) NoteDocumentChanged();
    ClearText(State.SavedRow, State.SavedColumn);
  }
  ClosePrompt();
}

void QuitQuestion(LoopState& loop) {
  OpenPrompt();
  SetColor(State.GlyphColor);
  WritePrompt("   Quit program? Are you sure (Y/N) ? ");
  if (AskYesNo() == 'N') {
    ClosePrompt();
    return;
  }
  loop.QuitRequested = true;
  State.ScreenRow = State.SavedRow;
  State.CursorColumn = State.SavedColumn;
}

// F12: the whole document on the clipboard, as text; the bell when it is not taken.
void CopyText() {
  if (!PutClipboardText(DocumentText(UsedLines()))) Beep();
}

// Shift+F12: the clipboard's text typed in, each character as its key types it in the
// current mode and each line end as Enter. None of it goes through the keyboard, so none
// of it can answer a question. What no key types (a character that no glyph shows, or
// the cursor mark's), and what a full line or a full document refuses, is passed over,
// with one bell at the end. In overwrite mode a line is full once the last column has
// been typed: what would only replace it again is refused, as insert mode refuses it.
// A clipboard whose text does not come over pastes nothing, with the bell.
void PasteText(LoopState& loop) {
  const std::optional<std::string> text = ClipboardText();
  if (!text) return Beep();
  std::string_view rest = *text;
  bool skipped = false, lineFull = false;
  while (!rest.empty()) {
    if (rest.starts_with("\r\n")) rest.remove_prefix(1);  // the CR belongs to the line end
    char32_t c = TakeUtf8Character(rest);
    bool typed = false;
    if (c == NotUtf8) {
      rest.remove_prefix(1);
    } else if (c == U'\n') {
      typed = InsertLineDown();
      if (typed) lineFull = false;  // a new line takes keys again
    } else if (KeyCode k = KeyShowing(c); k >= 32 && k <= 126 && !lineFull) {
      lineFull = loop.Mode == TypingMode::Overwrite && State.CursorColumn == LineWidth;
      typed = TypeKey(loop, k);
    }
    skipped = skipped || !typed;
    // As at the end of a pass: each character finds the mark on the cursor's cell.
    ShowCursor();
  }
  if (skipped) Beep();
}

void ToggleTypingMode(LoopState& loop) {
  if (loop.Mode == TypingMode::Insert) {
    loop.Mode = TypingMode::Overwrite;
    ShowInsertIndicator(InsertOff);
  } else if (CurrentText().Length < LineWidth) {
    loop.Mode = TypingMode::Insert;
    ShowInsertIndicator(InsertOn);
  } else {
    Beep();
  }
}

void RunCommand(LoopState& loop, std::uint8_t scan) {
  const LineString& line = CurrentText();
  switch (scan) {
    case 1:  // Esc
      QuitQuestion(loop);
      break;
    case 14:  // Backspace: lines are never joined
      if (State.CursorColumn == 1) break;
      HideCursor();
      --State.CursorColumn;
      DeleteAtCursor();
      break;
    case 28:  // Enter: Insert Line Down
      if (!InsertLineDown()) Beep();
      break;
    case 59:  // F1: Clear Line
      if (line.Length > 0) NoteDocumentChanged();
      HideCursor();
      BlankCursorRow();
      CurrentText() = {};
      break;
    case 60:  // F2: Delete Line
      DeleteCurrentLine();
      break;
    case 61:  // F3: Insert Line Up
      if (State.LineCount == MaxLines)
        Beep();
      else
        OpenLineAtCursor();
      break;
    case 62:  // F4: Clear Text
      ClearAllQuestion();
      break;
    case 64:  // F6: Print Text
      if (!PrintDocument(UsedLines())) Beep();
      break;
    case 65:  // F7: Save Text
      SaveDocument();
      break;
    case 66:  // F8: Retrieve Text
      RetrieveDocument();
      break;
    case 67:  // F9: Print Font
      if (!PrintKeyboardChart()) Beep();
      break;
    case 71:  // Home
      HideCursor();
      State.CursorColumn = 1;
      break;
    case 72:  // Up
      if (State.ScreenRow > 1) {
        HideCursor();
        --State.CurrentLine;
        --State.ScreenRow;
        State.CursorColumn = 1;
      } else if (State.CurrentLine > 1) {
        HideCursor();
        ScrollBackOneLine();
      }
      break;
    case 73:  // PgUp
      if (State.ScreenRow > 1) {
        HideCursor();
        State.CursorColumn = 1;
        State.CurrentLine = PageTop();
        State.ScreenRow = 1;
      } else if (State.CurrentLine > 1) {
        HideCursor();
        PageBack();
      }
      break;
    case 75:  // Left
      if (State.CursorColumn > 1) {
        HideCursor();
        --State.CursorColumn;
        ShowCursor();
      }
      break;
    case 77:  // Right: stops on the last character, not after it
      if (State.CursorColumn < line.Length) {
        HideCursor();
        ++State.CursorColumn;
      }
      break;
    case 79:  // End
      HideCursor();
      State.CursorColumn = line.Length > 0 ? line.Length : 1;
      break;
    case 80:  // Down
      if (State.CurrentLine >= State.LineCount) break;
      HideCursor();
      if (State.ScreenRow < State.PageLines) {
        ++State.CurrentLine;
        ++State.ScreenRow;
        State.CursorColumn = 1;
      } else {
        ScrollOnOneLine();
      }
      break;
    case 81:  // PgDn
      if (State.CurrentLine >= State.LineCount) break;
      HideCursor();
      if (State.ScreenRow < State.PageLines)
        ToBottomOfPage();
      else
        PageOn();
      break;
    case 82:  // Ins
      ToggleTypingMode(loop);
      break;
    case 83:  // Del
      HideCursor();
      DeleteAtCursor();
      break;
    case CopyKey.Scan:  // F12
      CopyText();
      break;
    case PasteKey.Scan:  // Shift+F12
      PasteText(loop);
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
