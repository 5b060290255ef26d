// The browser's clipboard. Where the browser refuses it (no permission, no secure
// page) the program keeps a clipboard of its own, so copying and pasting still meet.
#include <cstdlib>

#include "platform/host.h"
#include "platform/page.h"

namespace {

std::string ownClipboard;

}  // namespace

bool PutClipboardText(const std::string& text) {
  ownClipboard = text;
  PagePutClipboard(text.c_str());
  return true;
}

std::optional<std::string> ClipboardText() {
  char* text = PageClipboardText();
  if (!text) return ownClipboard;
  std::string taken = text;
  std::free(text);
  return taken;
}
