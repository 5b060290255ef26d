// Writing to a descriptor until every byte is taken.
#pragma once

#include <cstdint>
#include <span>

// Retries short writes and interruptions; false when a write fails.
bool WriteFully(int fd, std::span<const std::uint8_t> bytes);
