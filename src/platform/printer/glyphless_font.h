// A TrueType font with no outlines: the font of a PDF's invisible text layer, which a
// reader needs to place, find and copy text but never draws.
#pragma once

#include <cstdint>
#include <vector>

// Glyph 0 (.notdef) and glyph 1, both empty and `advance` thousandths of an em wide, the
// em `descent` thousandths below the baseline and the rest above it.
std::vector<std::uint8_t> GlyphlessFont(int advance, int descent);
