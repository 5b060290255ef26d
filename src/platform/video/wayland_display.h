// What the window needs of Wayland itself, beneath SDL: whether the compositor has gone.
// Nothing here on another video system.
#pragma once

#include <SDL.h>

// Whether the window's connection to its compositor has failed (the compositor gone, the
// connection cut): nothing more may be asked of it. SDL tells such a loss only as a
// request to quit, like the close button's.
bool WaylandConnectionLost(SDL_Window* window);
