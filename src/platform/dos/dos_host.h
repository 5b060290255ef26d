// The DOS view of this host: drive C: is the root, the working directory its current one.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_view.h"

DosView& HostDosView();

// The host path that a DOS name stands for: C: dropped, \ turned into /, each
// component that does not exist as written matched without regard to case;
// NAME.EXE also finds the running program itself as `name`. A name written the
// host way works as it is. Empty when the name cannot stand for a host path.
std::string HostPathOf(std::string_view name);
// The regular file of a host path, opened for reading: its descriptor, or -(DOS error).
int OpenHostFileForReading(const std::string& path);
