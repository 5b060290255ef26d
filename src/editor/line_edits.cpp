/*
 * Changes the stored lines in State.TextLines and brings the screen into step with them. Changes
 * are announced through NoteDocumentChanged before the text is touched. Columns count from 1 but
 * Keys from 0, so the character at the cursor is Keys[CursorColumn - 1]. Where lines move, the
 * text is shifted before rows are repainted from it.
 */
#include "editor/line_edits.h"

#include <algorithm>

#include "charset/glyph_images.h"
#include "editor/document.h"
#include "editor/document_title.h"
#include "editor/moves.h"
#include "platform/keyboard/console.h"
#include "screen/screen_layout.h"

namespace {

LineString& CurrentText() {
  return State.TextLines[State.CurrentLine];
}

// Column 1 is set again after the draw, so callers find the cursor at the row's start. The stored
// line is left to them.
void BlankCursorRow() {
  State.CursorColumn = 1;
  DrawKeyString(KeysOf(State.BlankLine));
  State.CursorColumn = 1;
}

// The character at the cursor goes, the line closes up, and the glyph that stood last
// is wiped.
void CloseUpAtCursor() {
  LineString& line = CurrentText();
  const std::uint16_t column = State.CursorColumn;
  if (column <= line.Length) {
    NoteDocumentChanged();
    // With Length 5 and the cursor in column 2, Keys[2..4] move to Keys[1..3]. On the last
    // character nothing moves and only Length drops.
    std::copy(line.Keys.begin() + column, line.Keys.begin() + line.Length,
              line.Keys.begin() + column - 1);
    --line.Length;
  }
  RedrawCurrentLine();
  DrawKeyGlyph(' ');
  State.CursorColumn = column;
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

void OpenLineAtCursor() {
  NoteDocumentChanged();
  HideCursor();
  ++State.LineCount;
  State.CursorColumn = 1;
  ShiftLinesDown(State.CurrentLine);
  // From the bottom row the lines pushed down are off the page, so blanking this one row is
  // enough.
  if (State.ScreenRow < State.PageLines)
    RepaintFromRowAfterOpening(State.ScreenRow);
  else
    BlankCursorRow();
}

}  // namespace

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
  // With Length 3 and column 2, Keys[1..2] move to Keys[2..3], last key first because the ranges
  // overlap. The return on a full line guarantees the free place this needs.
  std::copy_backward(line.Keys.begin() + column - 1, line.Keys.begin() + line.Length,
                     line.Keys.begin() + line.Length + 1);
  line.Keys[column - 1] = k;
  ++line.Length;
  RedrawCurrentLine();
  State.CursorColumn = column < LineWidth ? U16(column + 1) : column;
  return true;
}

void DeleteBeforeCursor() {
  if (State.CursorColumn == 1) return;
  HideCursor();
  --State.CursorColumn;
  CloseUpAtCursor();
}

void DeleteAtCursor() {
  HideCursor();
  CloseUpAtCursor();
}

bool InsertLineDown() {
  if (State.LineCount == MaxLines) return false;
  OpenLineBelow();
  return true;
}

bool InsertLineUp() {
  if (State.LineCount == MaxLines) return false;
  OpenLineAtCursor();
  return true;
}

void ClearCurrentLine() {
  if (CurrentText().Length > 0) NoteDocumentChanged();
  HideCursor();
  BlankCursorRow();
  CurrentText() = {};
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

// Only switching on is refused: insert mode can still meet a full line later, where TypeKey
// returns false.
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
