// The window's icon, as the desktop shows it in its task bar, window list and switcher.
#pragma once

struct SDL_Window;

// The program's icon, the one of the desktop's menu, on the window in every size the
// icon theme has of it, so that each place takes the size it draws; none where the
// icons cannot be found beside the program, or the window is not an X window. Read
// from the disk: for after the first frame, not before it.
void ShowWindowIcon(SDL_Window* window);
