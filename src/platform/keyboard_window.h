// The window's keys, turned into the pairs the BIOS keyboard read gives.
#pragma once

union SDL_Event;

void WindowKeyEvent(const SDL_Event& e);
// The window's close button: the editor is asked to quit, as with Esc.
void WindowCloseRequested();
