// Printing on LPT1: every character goes out as an ESC/P bit image of its glyph.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/printer/printer.h"
#include "state/program_state.h"

// ESC "L" 12 0 and the glyph's 12 dot columns: one glyph as the printer takes it.
std::array<std::uint8_t, 16> GlyphCommand(GlyphCode g);

void PrintGlyph(PrinterDevice& stream, GlyphCode g);
void PrintGlyph(std::vector<std::uint8_t>& stream, GlyphCode g);

// Line n of the document: the margin, its glyphs, and after every 60th line the gap.
void PrintDocumentLine(const LineString& line, std::uint16_t n);
// The file bytes of a save as printer code: each line's glyph commands and a line end,
// without the margin and the page gaps of a print.
std::vector<std::uint8_t> EncodePrinterCode(std::span<const LineString> lines);
void PrintChartRow(std::string_view row);

// F6 and F9 as the printer takes them: each print one job. False when the printer did
// not take all of it.
bool PrintDocument(std::span<const LineString> lines);
bool PrintKeyboardChart();
