// The start-up order, from the text screen to the edit loop and back.
#pragma once

#include <string>

// Runs the program to its end, on the document named (none when empty); returns the
// exit code (every end unwinds to here).
int RunProgram(const std::string& document);
