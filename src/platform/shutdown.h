// The last thing the program does, on every path out of it.
#pragma once

// Leaves the host as it was found: the terminal mode, the sound and the window;
// pictures the screen for ZYLK3_SNAPSHOT if graphics was ever switched on (a quit
// closes graphics without clearing the screen, so it is pictured as it was left).
void ShutdownPlatform();
