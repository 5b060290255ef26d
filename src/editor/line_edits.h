// What the keys do to the document's lines: typing, deleting a character, opening,
// clearing and deleting a line, and the typing mode.
#pragma once

#include "editor/loop_state.h"
#include "state/program_state.h"

// False, and nothing changes, when insert mode finds the line full.
bool TypeKey(LoopState& loop, KeyCode k);
// Backspace: the character before the cursor goes; lines are never joined.
void DeleteBeforeCursor();
// Del: the character at the cursor goes.
void DeleteAtCursor();
// Enter: false, and nothing changes, when the document has its 300 lines.
bool InsertLineDown();
// F3: false, and nothing changes, when the document has its 300 lines.
bool InsertLineUp();
// F1.
void ClearCurrentLine();
// F2.
void DeleteCurrentLine();
// Ins: overwrite and insert in turn; insert mode is refused with the bell on a full line.
void ToggleTypingMode(LoopState& loop);
