// The text of a printer stream, read back as the editor's prints and printer-code saves
// write it: each letter one 12-column bit image of its glyph.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/printed_pdf.h"
#include "platform/printer/printer_interpreter.h"
#include "state/program_state.h"

// Reads the interpreter's marks as text (the glyph font must be loaded): a bit image that
// is exactly a glyph of the font is the character the glyph shows, and any other image
// is passed over, never guessed; the printer's own characters are the ASCII they are,
// but the spaces of a line's margin, before anything else on it, are no text. Line feeds
// end the lines; the six empty lines that a print feeds after every 60th line, which
// follow a line with a margin, are a page gap and no lines.
class PrinterTextReader {
 public:
  // Each line's text (UTF-8) as it ends; each character as it is read, with the page it
  // is on and where.
  using LineRead = std::function<void(std::string_view text)>;
  using CharacterRead = std::function<void(std::size_t page, const PrintedCharacter& placed)>;
  explicit PrinterTextReader(LineRead line, CharacterRead character = {});

  void Take(const PrintedMark& mark);
  // The stream has ended: its last line, if anything printed on it.
  void Finish();

  std::size_t Images() const { return images_; }
  std::size_t NotGlyphs() const { return notGlyphs_; }  // images passed over

 private:
  void Character(const PrintedMark& mark, char32_t c);
  void EndLine();
  void EmptyLinesHeld();

  LineRead lineDone_;
  CharacterRead characterDone_;
  // The 96 glyph images in order, each with its glyph; an image that two glyphs share
  // shows neither for certain, and is left out.
  std::vector<std::pair<std::array<std::uint8_t, CharacterDots>, GlyphCode>> glyphs_;
  std::string text_;           // of the line so far
  bool marked_ = false;        // something printed on it (an empty line of a print has its margin)
  bool inMargin_ = true;       // only margin spaces so far
  bool margined_ = false;      // it began with a margin
  bool lastMargined_ = false;  // the last line that was not empty had one
  std::size_t bareLines_ = 0;  // empty lines held until the next line tells a gap
  std::size_t images_ = 0, notGlyphs_ = 0;
};

// A printer stream's text, line by line.
struct PrinterText {
  std::vector<std::string> Lines;
  std::size_t NotGlyphs = 0;
  bool CutShort = false;  // the stream ends inside a printer code
};

// The text of the bytes when they are a printer stream: nothing but the codes the
// editor's prints are made of (bit images, the printer's characters, line ends and form
// feeds; the last perhaps cut short), with at least one bit image. None otherwise.
std::optional<PrinterText> ReadPrinterText(std::span<const std::uint8_t> bytes);

// The note of a stream whose images were not all glyphs, or which was cut short; empty
// when there is nothing to note.
std::string PrinterTextNote(const std::string& file, const PrinterText& text);
