// The window's keys, turned into the pairs the BIOS keyboard read gives.
#pragma once

union SDL_Event;

// Keys, text and the close button: what the window's event pump hands the keyboard.
void WindowKeyEvent(const SDL_Event& e);
// The window's close button: the editor is asked to quit, as with Esc.
void WindowCloseRequested();

// A typed character waits for the text the desktop's layout puts on its key, which
// comes as an event of its own just after the key's.
bool WindowTextPending();
// Called after each wait for events: a character that waited through a whole wait of
// its own is given as the key's US character.
void AgeWindowText();
// Forgets the held Alt entry, a pause and a waiting character.
void ResetWindowKeys();
