// Keeping the document when the run is ended from outside: a break, or the system
// (a hang-up, a termination).
#pragma once

#include <span>

#include "state/program_state.h"

// Whether any of the lines holds a character.
bool HoldsText(std::span<const LineString> lines);

// Writes lines that hold text to a rescue file in the document's own format, and says
// where on stderr.
void RescueDocument(std::span<const LineString> lines);
