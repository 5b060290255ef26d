// Where the window's pixels are worked out, and how they reach the screen: the window's
// own surface, sent a changed rectangle at a time, where SDL gives one (X); or a
// renderer's streaming texture, the whole window shown again at each present, where it
// gives none (Wayland). Either way in real pixels, which on a desktop of high density
// are more than the window's size counts.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video/framebuffer.h"

class WindowCanvas {
 public:
  virtual ~WindowCanvas() = default;
  // Ready to draw at the window's size as it is now, in real pixels, given in `width`
  // and `height`; false when there is nothing to draw in.
  virtual bool Ready(int& width, int& height) = 0;
  // All black.
  virtual void Clear() = 0;
  // The pixels of `area` to fill, a 0xRRGGBB word each, `pitch` words from one row to
  // the next; Done takes them into the window's picture.
  virtual std::uint32_t* Pixels(const Rect& area, std::size_t& pitch) = 0;
  virtual void Done() = 0;
  // Shows what was done since the last show: `changed`, or the whole window when empty.
  virtual void Show(const std::vector<SDL_Rect>& changed) = 0;
  // The desktop asks for the window's picture again (it was covered, or has just come up).
  virtual void Exposed() = 0;
};

// The window's surface; nullptr when SDL gives the window none.
std::unique_ptr<WindowCanvas> OpenSurfaceCanvas(SDL_Window* window);
// A renderer's texture; nullptr when SDL has no renderer for the window.
std::unique_ptr<WindowCanvas> OpenTextureCanvas(SDL_Window* window);
