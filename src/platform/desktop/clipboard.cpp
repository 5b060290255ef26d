#include <SDL.h>

#include "platform/host.h"
#include "platform/video/video.h"
#include "platform/video/x_display.h"

namespace {

std::string ownClipboard;

}  // namespace

bool PutClipboardText(const std::string& text) {
  if (HostWindowOpen()) return SDL_SetClipboardText(text.c_str()) == 0;
  ownClipboard = text;
  return true;
}

std::optional<std::string> ClipboardText() {
  if (!HostWindowOpen()) return ownClipboard;
  char* text = SDL_GetClipboardText();
  std::string taken = text ? text : "";
  SDL_free(text);
  // A large text comes from its owner in pieces, which SDL does not gather: it gives
  // nothing, although the clipboard has an owner.
  if (taken.empty() && ClipboardOwned()) return std::nullopt;
  return taken;
}
