// The glyph font for the commands that draw or print glyphs.
#pragma once

// Loads GlyphFont from the zylk3.typ that lies beside zylk3tool, found as the editor
// finds its own; never asks. Without it the run ends with a message.
void LoadToolFont();
