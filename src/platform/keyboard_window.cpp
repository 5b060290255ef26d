/*
 * Ignores both calls: window keys and close requests change nothing.
 */
#include "platform/keyboard_window.h"

#include <SDL.h>

void WindowKeyEvent(const SDL_Event&) {}
void WindowCloseRequested() {}
