// The DOS view of this host: drive C: is the root, the working directory its current one.
#pragma once

#include <string>

#include "platform/dos/dos_view.h"

DosView& HostDosView();

// The regular file of a host path, opened for reading: its descriptor, or -(DOS error).
int OpenHostFileForReading(const std::string& path);
