/*
 * Sets the process's file mask to 022, which takes write permission from group and others.
 */
#include <sys/stat.h>

#include "platform/file_mask.h"

void UseLoginFileMask() {
  ::umask(022);
}
