// The acoustic-visual keyboard layout: which glyph every printable key types.
#pragma once

// Fills KeyToGlyph and GlyphToKey, exact inverses of each other.
void BuildLayoutTables();
