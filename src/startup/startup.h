// The start-up order, from the text screen to the edit loop and back.
#pragma once

// Runs the program to its end; returns the exit code (every end unwinds to here).
int RunProgram();
