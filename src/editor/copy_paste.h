// F12 and Shift+F12: the document to the desktop's clipboard, and its text typed in;
// and text that came with no key, typed in as the clipboard's is.
#pragma once

#include "editor/loop_state.h"

// The whole document on the clipboard, as text; the bell when it is not taken.
void CopyText();
// The clipboard's text typed in as the keys that type it.
void PasteText(LoopState& loop);
// The text of the TextKey just read (the page's, with no key) typed in as the paste
// types its own: what is passed over (too much for a line, what no key types) rings one
// bell for the text.
void TypeQueuedText(LoopState& loop);
