// F12 and Shift+F12: the document to the desktop's clipboard, and its text typed in.
#pragma once

#include "editor/loop_state.h"

// The whole document on the clipboard, as text; the bell when it is not taken.
void CopyText();
// The clipboard's text typed in as the keys that type it.
void PasteText(LoopState& loop);
