// The DOS console: the terminal the program was started from.
#pragma once

#include <string_view>

// The console's line read, ConsoleReadLine, is the keyboard's.
#include "platform/keyboard/keyboard.h"

// Writes text as it stands (line ends are the caller's "\r\n"). A pending break
// request is acted on first. A failed write (the terminal gone) is ignored.
void ConsoleWrite(std::string_view text);
void ConsoleWriteLine(std::string_view text);
// The bell: character 7 on the console, and a short beep in the window.
void Beep();
