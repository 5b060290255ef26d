// A TrueType font with no outlines: the font of a PDF's invisible text layer, which a
// reader needs to place, find and copy text but never draws.
#pragma once

#include <cstdint>
#include <span>

// Its two glyphs (.notdef and the one every code draws) are empty, this many thousandths
// of an em wide, and the em goes this far below the baseline.
constexpr int GlyphlessAdvance = 900;
constexpr int GlyphlessDescent = 125;

// The font file's bytes, made as the program is compiled.
extern const std::span<const std::uint8_t> GlyphlessFont;
