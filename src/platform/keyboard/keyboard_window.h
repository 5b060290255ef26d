// The window's keys, turned into the pairs the BIOS keyboard read gives by the key
// translator. The window's system hands the character its layout puts on a key as an
// event of its own just after the key's: a key whose character has a say waits for it.
#pragma once

union SDL_Event;

// Keys, text and the close button: what the window's event pump hands the keyboard.
void WindowKeyEvent(const SDL_Event& e);
// The window's close button: the editor is asked to quit, as with Esc.
void WindowCloseRequested();
// Called after each wait for events: a character that waited through a whole wait of
// its own is given as the key's US character.
void AgeWindowText();
