// The terminal the program was started from, as the keyboard of the text phase.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/keyboard/keyboard.h"

// Input has ended: stdin is not a terminal, or it was closed. Every read gives Enter.
bool TerminalInputEnded();

// One key, read raw (the terminal is in raw mode only meanwhile). Nothing when a
// signal cut the wait short (a break request is then in the buffer).
std::optional<KeyPair> TerminalReadKey();

// A line in the terminal's own cooked mode, with its own editing and echo; at most
// `room` characters are kept. A signal's break request ends the read early.
std::string TerminalReadLine(std::size_t room);

// Starts afresh with whatever stdin now is.
void ResetTerminalInput();
// Leaves the terminal in the mode it was found in.
void RestoreTerminal();
