// Pictures of the screen in the browser: the canvas writes them, into the page's folder.
#include "platform/host.h"
#include "platform/page.h"
#include "platform/video/video.h"

bool WriteSnapshot(const std::string& path) {
  return PageWriteScreenPicture(path.c_str()) != 0;
}
