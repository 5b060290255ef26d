/*
 * Rebuilds lines of text from a printer's marks, looking each bit image up in a sorted table of
 * the font's glyphs. Characters gather in `text_` until the line ends, while lines on which
 * nothing printed are only counted. That count is settled before the next line goes out or at the
 * end, so `Finish` must follow the last mark.
 */
#include "document_text/printer_text.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "charset/glyph_characters.h"

namespace {

// A print feeds this many empty lines after every 60th document line.
constexpr std::size_t PageGapLines = 6;

using GlyphImage = std::array<std::uint8_t, CharacterDots>;

}  // namespace

PrinterTextReader::PrinterTextReader(LineRead line, CharacterRead character)
    : lineDone_(std::move(line)), characterDone_(std::move(character)) {
  for (GlyphCode g = 1; g <= 96; ++g) {
    GlyphImage image;
    // The columns a print sends: bytes 2 to 13 of the record.
    std::copy_n(State.GlyphFont[g].begin() + 2, CharacterDots, image.begin());
    glyphs_.emplace_back(image, g);
  }
  std::sort(glyphs_.begin(), glyphs_.end());
  // Equal images now stand side by side, and all copies go. `i` then stays, as the next image
  // moves into its place: A, B, B, C becomes A, C with `i` = 1 at C.
  for (std::size_t i = 0; i + 1 < glyphs_.size();) {
    if (glyphs_[i].first != glyphs_[i + 1].first) {
      ++i;
      continue;
    }
    GlyphImage shared = glyphs_[i].first;
    std::erase_if(glyphs_, [&](const auto& glyph) { return glyph.first == shared; });
  }
}

void PrinterTextReader::Take(const PrintedMark& mark) {
  switch (mark.What) {
    case PrintedMark::Kind::Image: {
      ++images_;
      marked_ = true;
      inMargin_ = false;
      GlyphImage image{};
      auto found = glyphs_.end();
      if (mark.Columns.size() == CharacterDots) {
        std::copy(mark.Columns.begin(), mark.Columns.end(), image.begin());
        // Code 0 sorts before the glyphs' 1 to 96, so the search lands on the image's own entry if
        // there is one.
        found = std::lower_bound(glyphs_.begin(), glyphs_.end(), std::pair(image, GlyphCode{0}));
      }
      if (found == glyphs_.end() || found->first != image) {
        // The line stays marked, so it still ends as a line, without this character.
        ++notGlyphs_;
        return;
      }
      Character(mark, GlyphCharacter(found->second));
      return;
    }
    case PrintedMark::Kind::Character:
      marked_ = true;
      if (inMargin_ && mark.Character == ' ') {
        // A line of margin alone is marked too: it is delivered as empty at once, not held as part
        // of a gap.
        margined_ = true;
        return;
      }
      inMargin_ = false;
      Character(mark, mark.Character);
      return;
    case PrintedMark::Kind::LineFeed:
      EndLine();
      return;
    case PrintedMark::Kind::FormFeed:
      // The sheet is ejected; a line that holds something ends with it.
      if (marked_) EndLine();
      return;
  }
}

void PrinterTextReader::Character(const PrintedMark& mark, char32_t c) {
  AppendUtf8(text_, c);
  if (characterDone_) characterDone_(mark.Page, {mark.X, mark.Y, c});
}

void PrinterTextReader::EndLine() {
  if (!marked_) {
    ++bareLines_;
    return;
  }
  // Held lines precede this one and are judged by the line before them, so `lastMargined_` must
  // not change yet.
  EmptyLinesHeld();
  lineDone_(text_);
  lastMargined_ = margined_;
  text_.clear();
  marked_ = margined_ = false;
  inMargin_ = true;
}

void PrinterTextReader::EmptyLinesHeld() {
  std::size_t lines = bareLines_;
  // Eight held lines after a margined line leave two; five are all delivered.
  if (lastMargined_ && lines >= PageGapLines) lines -= PageGapLines;
  for (; lines > 0; --lines) lineDone_("");
  bareLines_ = 0;
}

void PrinterTextReader::Finish() {
  if (marked_) EndLine();
  EmptyLinesHeld();
}

std::optional<PrinterText> ReadPrinterText(std::span<const std::uint8_t> bytes) {
  PrinterText text;
  PrinterTextReader reader([&](std::string_view line) { text.Lines.emplace_back(line); });
  // Text only: a sheet of no width takes no dots, and the marks still come.
  PrinterInterpreter printer(
      0, std::numeric_limits<std::size_t>::max(), [](const PrintedPage&) {},
      [&](const PrintedMark& mark) { reader.Take(mark); });
  printer.Feed(bytes);
  // Bytes skipped by now reject the stream; a rise during the printer's `Finish` only marks it as
  // cut short.
  std::size_t skipped = printer.Skipped();
  printer.Finish();
  reader.Finish();
  if (skipped > 0 || reader.Images() == 0) return std::nullopt;
  text.CutShort = printer.Skipped() > skipped;
  text.NotGlyphs = reader.NotGlyphs();
  return text;
}

std::string PrinterTextNote(const std::string& file, const PrinterText& text) {
  std::string note;
  if (text.NotGlyphs > 0)
    note = std::to_string(text.NotGlyphs) +
           (text.NotGlyphs == 1 ? " bit image that is no glyph of the font was"
                                : " bit images that are no glyphs of the font were") +
           " passed over";
  if (text.CutShort)
    note += std::string(note.empty() ? "" : "; ") + "the stream ends inside a printer code";
  return note.empty() ? "" : file + ": note: " + note;
}
