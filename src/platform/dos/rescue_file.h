// Where a document goes when the run is ended from outside.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Writes the bytes as a new file zylk3.save in the current directory, or in the home
// directory where the current one takes none; an existing one is never overwritten
// (zylk3.save.1, .2, ... instead). Gives the path written, or empty when none could be.
std::string WriteRescueFile(std::span<const std::uint8_t> bytes);
