#include "platform/file_mask.h"

#include <sys/stat.h>

void UseLoginFileMask() {
  ::umask(022);
}
