// Writing a file over where it lies, for a regular file that cannot be replaced by a new
// one (other hard links to it, no new file possible beside it, a folder that refuses the
// rename).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/dos/file_save.h"

// Writes the bytes over the file `name` in the folder `dir`. Its new size is reserved
// before a byte of it changes, and the bytes about to be overwritten are kept, so that a
// failure afterwards puts the old file back as it was.
SaveResult WriteOver(int dir, const std::string& name, std::span<const std::uint8_t> bytes);
