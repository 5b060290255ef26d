/*
 * Turns document lines and the keyboard chart into printer bytes, sent to State.PrinterStream or
 * collected for a file. Keys become glyphs through KeyToGlyph, and GlyphCommand builds the
 * graphics command for both routes, so a glyph has the same bytes in each. The print functions
 * finish with EndPrint, whose result tells whether the job succeeded.
 */
#include "output/printing.h"

#include <algorithm>
#include <span>

namespace {

constexpr std::uint8_t LineEnd[] = {13, 10};

void Send(std::span<const std::uint8_t> bytes) {
  State.PrinterStream.Write(bytes);
}

// Sends the characters as they are, without KeyToGlyph, so the printer's own font prints them.
void SendText(std::string_view text) {
  Send(KeysOf(text));
}

// The end of a print: whether the printer took all of it.
bool EndPrint() {
  return State.PrinterStream.EndJob();
}

}  // namespace

// A write for each run of up to 32 spaces: both margins go out as one.
void SendSpaces(std::size_t n) {
  static constexpr auto spaces = [] {
    std::array<std::uint8_t, 32> run{};
    run.fill(' ');
    return run;
  }();
  // 40 spaces go out as 32 and 8; for 0 nothing is written.
  while (n > 0) {
    const std::size_t part = std::min(n, spaces.size());
    Send(std::span(spaces).first(part));
    n -= part;
  }
}

std::array<std::uint8_t, 16> GlyphCommand(GlyphCode g) {
  // ESC L starts a graphics run, and its column count follows low byte first: 12 + 256 * 0 = 12.
  // It must match the 12 font bytes copied behind it, or the printer would take text as graphics
  // or graphics as text.
  std::array<std::uint8_t, 16> command{27, 76, 12, 0};
  std::copy_n(State.GlyphFont[g].begin() + 2, 12, command.begin() + 4);
  return command;
}

// Four bytes of command and then each column as a write of its own, as the print
// procedure gives them; the device gathers a line's writes into one.
void PrintGlyph(PrinterDevice& stream, GlyphCode g) {
  std::array<std::uint8_t, 16> command = GlyphCommand(g);
  stream.Write(std::span(command).first(4));
  for (std::size_t i = 4; i < command.size(); ++i) stream.Write(std::span(command).subspan(i, 1));
}

void PrintGlyph(std::vector<std::uint8_t>& stream, GlyphCode g) {
  std::array<std::uint8_t, 16> command = GlyphCommand(g);
  stream.insert(stream.end(), command.begin(), command.end());
}

void PrintDocumentLine(const LineString& line, std::uint16_t n) {
  SendSpaces(DocumentMargin);
  for (KeyCode k : KeysOf(line)) PrintGlyph(State.PrinterStream, State.KeyToGlyph[k]);
  Send(LineEnd);
  // n counts from 1, so the first gap comes after line LinesBetweenGaps; counting from 0 would put
  // one after the first line.
  if (n % LinesBetweenGaps == 0)
    for (int i = 0; i < GapLines; ++i) Send(LineEnd);
}

// Unlike a printed document, the result has neither margins nor gaps, only glyph commands and line
// ends.
std::vector<std::uint8_t> EncodePrinterCode(std::span<const LineString> lines) {
  std::vector<std::uint8_t> bytes;
  for (const LineString& line : lines) {
    for (KeyCode k : KeysOf(line)) PrintGlyph(bytes, State.KeyToGlyph[k]);
    bytes.insert(bytes.end(), std::begin(LineEnd), std::end(LineEnd));
  }
  return bytes;
}

void PrintChartRow(std::string_view row) {
  SendSpaces(ChartMargin);
  for (KeyCode k : KeysOf(row.substr(0, LineWidth)))
    PrintGlyph(State.PrinterStream, State.KeyToGlyph[k]);
  Send(LineEnd);
}

bool PrintDocument(std::span<const LineString> lines) {
  // A failure is noticed between lines and stops the rest, but the job is still ended below.
  for (std::uint16_t n = 1; n <= lines.size() && !State.PrinterStream.Failed(); ++n)
    PrintDocumentLine(lines[n - 1U], n);
  return EndPrint();
}

bool PrintKeyboardChart() {
  SendText("               Cyrillic (Russian) Font Keyboard Equivalents");
  Send(LineEnd);
  Send(LineEnd);
  PrintChartRow("  ~ ! @ # $ % ^ & * ( ) _ +");
  PrintChartRow("  ` 1 2 3 4 5 6 7 8 9 0 - =");
  Send(LineEnd);
  PrintChartRow("     Q W E R T Y U I O P { }");
  PrintChartRow("     q w e r t y u i o p [ ]");
  Send(LineEnd);
  PrintChartRow("      A S D F G H J K L : \"");
  PrintChartRow("      a s d f g h j k l ; '");
  Send(LineEnd);
  PrintChartRow("       Z X C V B N M < > ?  |");
  PrintChartRow("       z x c v b n m , . /  \\");
  for (int i = 0; i < 3; ++i) Send(LineEnd);
  return EndPrint();
}
