// Printing on LPT1: every character goes out as an ESC/P bit image of its glyph.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/printer/printer.h"
#include "state/program_state.h"

// The print's layout, in the printer's own spaces and lines: each printed document line
// begins with DocumentMargin spaces and each chart row with ChartMargin; after every
// LinesBetweenGaps-th document line come GapLines empty lines, the gap between pages.
constexpr std::size_t DocumentMargin = 13;
constexpr std::size_t ChartMargin = 18;
constexpr std::uint16_t LinesBetweenGaps = 60;
constexpr int GapLines = 6;

// n spaces on LPT1, the printer's own: any number of them.
void SendSpaces(std::size_t n);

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
