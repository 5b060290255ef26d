// Writing to a descriptor until every byte is taken.
#pragma once

#include <cstdint>
#include <span>

// Retries short writes and interruptions; false when a write fails, or is interrupted
// once the run has been told to end.
bool WriteFully(int fd, std::span<const std::uint8_t> bytes);
