// The glyph art of data/: the text from which the build makes the font file.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "state/program_state.h"

struct GlyphArtFault {
  int Line = 0;  // counted from 1; one past the last line when the text ends early
  std::string Message;
};

using GlyphArtFont = RangeArray<GlyphRecord, 1, 96>;

// Reads the 96 blocks of the art into font records (bytes 0, 1 and 14 stay zero).
// Each block must have the code, key and name that the layout gives it; the first
// fault found is returned and font is then not to be used.
std::optional<GlyphArtFault> ReadGlyphArt(std::istream& art, GlyphArtFont& font);
