/*
 * Asks for confirmation on the prompt row before clearing the text or leaving the editor.
 * OpenPrompt saves the cursor's place, which is put back whatever the answer.
 */
#include "editor/questions.h"

#include "editor/document.h"
#include "editor/document_title.h"
#include "editor/prompts.h"
#include "platform/graphics/graphics.h"
#include "state/program_state.h"

void ClearAllQuestion() {
  OpenPrompt();
  WritePrompt("   Clear all text? Are you sure (Y/N) ? ");
  if (AskYesNo() == 'Y') {
    if (State.LineCount > 1 || State.TextLines[1].Length > 0) NoteDocumentChanged();
    // The saved position is passed because ScreenRow and CursorColumn serve the prompt until
    // ClosePrompt.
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
