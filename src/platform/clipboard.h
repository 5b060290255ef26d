// The desktop's clipboard, as UTF-8 text. Without a window there is no desktop to
// share it with: the program keeps a clipboard of its own, so copying and pasting
// still meet.
#pragma once

#include <string>

// False when the desktop would not take it.
bool PutClipboardText(const std::string& text);
// The clipboard's text; empty when it holds none.
std::string ClipboardText();
