// What the window needs of X itself, beneath SDL: the desktop's density, the display
// going away, and whether anyone holds the desktop's clipboard. Nothing here on another
// video system.
#pragma once

#include <SDL.h>

// The density that X's resources give the desktop (Xft.dpi, as the desktop's settings
// and xrdb set it, over 96), which SDL does not read; 0 where they give none. Read over
// a short connection of its own, before the window opens on SDL's.
double XResourceDensity();

// From now on the loss of the window's display (the X server gone, the connection cut)
// is a hang-up: the run ends at the next key read, where the document is rescued.
void WatchDisplay(SDL_Window* window);
// Whether the display has gone away: nothing more may be asked of it.
bool DisplayLost();
// Whether some program holds the desktop's clipboard; false where that cannot be told.
bool ClipboardOwned();
