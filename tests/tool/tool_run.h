// What the tests of the built zylk3tool share: running it, the font the build made, and
// the documents they hand it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "charset/glyph_font.h"
#include "e2e/run_program.h"

RunResult Tool(std::vector<std::string> args, std::string directory = "",
               std::map<std::string, std::string> env = {});
// A shell line run where zylk3tool is found along PATH.
RunResult Shell(const std::string& line, const std::string& directory);

GlyphFontRecords BuiltFont();

// A document file of the given lines of glyph codes.
std::string DocumentOf(const std::vector<std::vector<int>>& lines);
std::vector<int> Glyphs(int first, int last);
// Every glyph, the cursor mark (byte 111) among them, and an empty line.
inline const std::string EveryGlyph = DocumentOf({Glyphs(1, 49), Glyphs(50, 96), {}});
// 61 lines, line n showing glyph n % 96 + 1 in column n % 48 + 1 and then the cursor
// mark; spaces before them.
std::vector<std::vector<int>> SixtyOneLines();
