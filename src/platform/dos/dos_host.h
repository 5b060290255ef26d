// The DOS view of this host: drive C: is the root, the working directory its current one.
#pragma once

#include "platform/dos/dos_view.h"

DosView& HostDosView();
