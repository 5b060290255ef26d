// Which paper a preview is drawn on: the one named, or, as a print dialog finds it, the
// paper the desktop's printer has loaded.
#pragma once

#include <optional>
#include <string_view>

#include "platform/printer/ink_placement.h"

// "a4", "letter" (any case); none for another name.
std::optional<Paper> PaperNamed(std::string_view name);

// The default paper of the printer that lp prints on (the default destination, or
// LPDEST or PRINTER), as the print system reports it; then the system's paper
// (PAPERSIZE, or the file PAPERCONF, /etc/papersize unless set); then the locale's
// (LC_PAPER, where a locale other than C or POSIX is set); then Letter. The print system
// has 2 seconds to answer, and a paper file is read only when it is a regular file; a
// look-up that fails is passed over with a warning that says what decided.
Paper DesktopPaper();
