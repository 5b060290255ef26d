#include "platform/host.h"

// The browser's files have no extended attributes.
bool CopyFileAttributes(const std::string&, int) {
  return true;
}
