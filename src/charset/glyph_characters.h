// What every glyph shows, as a Unicode character: the one table that the glyph art,
// the companion tool's text files and the clipboard are all held to.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/utf8.h"
#include "state/program_state.h"

constexpr char32_t CursorMarkCharacter = U'\u2581';

// Glyphs 1..64 are the Cyrillic letters in pairs, capital first; 65..96 the characters
// of their keys, the cursor mark (glyph 79, key 127) as a lower block.
char32_t GlyphCharacter(GlyphCode g);

// The glyph that shows the Cyrillic letter c itself (1..64); 0 for any other character,
// Ё and ё among them.
GlyphCode LetterGlyph(char32_t c);

// The key whose glyph shows c (the layout tables must be built); 0 when none does.
// Ё and ё, which the font has not, are taken as Е and е.
KeyCode KeyShowing(char32_t c);

// The character as UTF-8, appended to `text`.
void AppendUtf8(std::string& text, char32_t c);

// The lines as text, every key as the character its glyph shows, each line ended by
// LF (the layout tables must be built).
std::string DocumentText(std::span<const LineString> lines);
