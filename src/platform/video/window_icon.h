// The window's icon, as the desktop shows it in its task bar and window list.
#pragma once

struct SDL_Window;

// The program's icon, the one of the desktop's menu, on the window; none where the
// icon cannot be found beside the program.
void ShowWindowIcon(SDL_Window* window);
