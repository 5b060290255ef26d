// The desktop's window alone: its one queue of events holds the monitor's (size,
// exposure, F11) and the keyboard's, so the keyboard's waits take them in here.
#pragma once

// The window's events, waited for up to timeoutMs (-1: until one comes, or a second
// has gone, so that callers wait in a loop that looks at what ended it). The window
// sees to its own (size, exposure, F11 for full screen) and hands the rest (keys, text,
// the close button) to `input`. False when there is no window.
union SDL_Event;
using WindowInput = void (*)(const SDL_Event& event);
bool PumpWindowEvents(int timeoutMs, WindowInput input);
