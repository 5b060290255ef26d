// The desktop's clipboard, as UTF-8 text. Without a window there is no desktop to
// share it with: the program keeps a clipboard of its own, so copying and pasting
// still meet.
#pragma once

#include <optional>
#include <string>

// False when the desktop would not take it.
bool PutClipboardText(const std::string& text);
// The clipboard's text; empty when it holds none. Nothing at all when it holds something
// that does not come over: the window library takes no text of about 1 MB or more.
std::optional<std::string> ClipboardText();
