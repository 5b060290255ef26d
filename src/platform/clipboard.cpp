/*
 * Passes text to SDL's clipboard in a window and to ownClipboard otherwise.
 */
#include "platform/clipboard.h"

#include <SDL.h>

#include "platform/video/video.h"

namespace {

std::string ownClipboard;

}  // namespace

bool PutClipboardText(const std::string& text) {
  if (VideoIsWindow()) return SDL_SetClipboardText(text.c_str()) == 0;
  ownClipboard = text;
  return true;
}

std::string ClipboardText() {
  if (!VideoIsWindow()) return ownClipboard;
  char* text = SDL_GetClipboardText();
  // Copied before SDL_free releases SDL's buffer; a null result becomes empty text.
  std::string taken = text ? text : "";
  SDL_free(text);
  return taken;
}
