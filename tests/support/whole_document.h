// Documents and lines taken whole: what tests and fuzzers do at once, which the
// program does a piece at a time.
#pragma once

#include <cstdint>
#include <span>

#include "output/document_format.h"
#include "state/program_state.h"

// A document file read from all its bytes at once.
DocumentReading ParseDocument(std::span<const std::uint8_t> bytes);

// Assigning a longer text keeps its first 49 key codes.
void AssignLine(LineString& line, KeyString keys);
