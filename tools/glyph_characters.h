// What every glyph shows, as a Unicode character: the one table that the glyph art and
// the companion tool's text files are both held to.
#pragma once

#include <string>

#include "startup/program_state.h"

constexpr char32_t CursorMarkCharacter = U'\u2581';

// Glyphs 1..64 are the Cyrillic letters in pairs, capital first; 65..96 the characters
// of their keys, the cursor mark (glyph 79, key 127) as a lower block.
char32_t GlyphCharacter(GlyphCode g);

// The character as UTF-8, appended to `text`.
void AppendUtf8(std::string& text, char32_t c);
