/*
 * Splits a damaged document into lines byte by byte, hands each document line to a callback and
 * notes what is wrong and where. Feed passes bytes to Take, which finds the line ends and the end
 * mark; EndLine checks a line and delivers it. Some notes need totals known only at the end, so
 * they are placed with an empty text that Finish fills in or drops. Finish must therefore follow
 * the last Feed before the notes are used. The functions at the end word the notes and the
 * salvaged text for the user.
 */
#include "tools/zylk3tool/salvage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "charset/glyph_characters.h"
#include "output/document_format.h"
#include "state/program_state.h"
#include "tools/zylk3tool/tool_files.h"

namespace {

constexpr std::uint8_t LF = 10, CR = 13, CtrlZ = 26;
// The places noted of one kind before the rest are only counted.
constexpr std::size_t PlacesNoted = 10;

bool StandsForGlyph(std::uint8_t b) {
  return b >= 33 && b <= 128;
}

std::string Counted(std::size_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

const std::string NotMagic = "not a document file: its first line is not ZYLK3";

}  // namespace

SalvageReader::SalvageReader(LineDone lineDone) : lineDone_(std::move(lineDone)) {}

// All state is in members, so the input may be cut anywhere, even between a CR and its LF.
void SalvageReader::Feed(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) Take(b);
}

void SalvageReader::Take(std::uint8_t b) {
  if (b == CtrlZ) {
    if (!sawEnd_) {
      sawEnd_ = true;
      NoteAt(current_.size() + 1, Damage::AfterEnd, "");  // said at the end, if data follows
      // A position counted from 1, so that 0 can mean no such note; it holds because notes are
      // only appended until Finish erases the empty ones.
      endNote_ = notes_.size();
    }
    return;
  }
  // Line ends right after the mark wait here until data follows; if none does, they are dropped
  // and add no empty lines.
  if (sawEnd_ && afterEnd_ == 0 && (b == CR || b == LF)) {
    heldEnds_ += static_cast<char>(b);
    return;
  }
  // The count goes up before the held bytes are replayed, so the nested Take neither holds them
  // again nor comes back here. With CR LF A after the mark, A makes it 1 and the replay 3, before
  // A itself is added to its line.
  if (sawEnd_ && afterEnd_++ == 0) {
    // Data after the mark: the line ends held back are lines of it after all.
    std::string held = std::exchange(heldEnds_, {});
    for (char c : held) Take(static_cast<std::uint8_t>(c));
  }
  // The LF of a CR LF pair is swallowed, as its CR has already ended the line; a CR alone ends one
  // too.
  if (afterCR_) {
    afterCR_ = false;
    if (b == LF) return;
  }
  if (b == CR || b == LF) {
    afterCR_ = b == CR;
    // The note must come before EndLine, which clears current_ and moves fileLine_ on.
    if (b == LF && lfLines_++ == 0) {
      NoteAt(current_.size() + 1, Damage::LfEnds, "");  // said at the end, with the count
      lfNote_ = notes_.size();
    }
    EndLine();
    return;
  }
  current_ += static_cast<char>(b);
}

void SalvageReader::EndLine() {
  if (inFirst_) {
    inFirst_ = false;
    // The magic line is not delivered, but it counts in fileLine_, so places in the notes are
    // lines of the file.
    if (current_ == DocumentMagic) {
      NextLine();
      return;
    }
    // Not the magic: the first line is the first document line.
    NoteAt(1, Damage::NotDocument, NotMagic);
  }
  for (std::size_t i = 0; i < current_.size(); ++i) {
    auto b = static_cast<std::uint8_t>(current_[i]);
    // The count goes on past the limit: 13 bad bytes give ten placed notes, and Finish adds one
    // for 3 more.
    if (!StandsForGlyph(b) && badBytes_++ < PlacesNoted) {
      NoteAt(i + 1, Damage::Byte,
             "byte " + std::to_string(b) + " stands for no glyph (a document holds 33 to 128)");
      notes_.back().Byte = b;
    }
  }
  if (current_.size() > LineWidth && longLines_++ < PlacesNoted)
    NoteAt(LineWidth + 1, Damage::LongLine,
           Counted(current_.size() - LineWidth, "character", "characters") +
               " past column 49, which the editor does not show");
  // Equality places one note, at the first line over the limit, while lines_ keeps counting for
  // the total.
  if (++lines_ == MaxLines + 1) {
    NoteAt(1, Damage::TooManyLines, "");  // said at the end, with the count
    tooMany_ = notes_.size();
  }
  // Damaged and surplus lines are delivered whole as well, before NextLine clears the text.
  lineDone_(current_);
  NextLine();
}

void SalvageReader::NextLine() {
  current_.clear();
  ++fileLine_;
}

void SalvageReader::NoteAt(std::size_t column, Damage kind, std::string what) {
  notes_.push_back({fileLine_, column, kind, std::move(what)});
}

void SalvageReader::Finish() {
  // A last line without its end counts; an empty file has not even a first line.
  if (!current_.empty()) {
    EndLine();
  } else if (inFirst_) {
    // With no text at all the fault is noted, but no line is delivered.
    inFirst_ = false;
    NoteAt(1, Damage::NotDocument, NotMagic);
  }
  if (lfNote_ != 0)
    notes_[lfNote_ - 1].What =
        "lines end in LF, not CR LF" +
        (lfLines_ > 1 ? " (" + std::to_string(lfLines_) + " lines)" : std::string());
  // With nothing but line ends after the mark, afterEnd_ is 0 and the note stays empty.
  if (endNote_ != 0 && afterEnd_ > 0)
    notes_[endNote_ - 1].What = Counted(afterEnd_, "byte", "bytes") +
                                " after the end-of-file mark (Ctrl-Z), which the editor does "
                                "not read";
  if (tooMany_ != 0)
    notes_[tooMany_ - 1].What = "more than 300 document lines (" + std::to_string(lines_) +
                                " in all), which the editor refuses";
  if (badBytes_ > PlacesNoted)
    notes_.push_back(
        {0, 0, Damage::Byte,
         Counted(badBytes_ - PlacesNoted, "more byte", "more bytes") + " that stand for no glyph"});
  if (longLines_ > PlacesNoted)
    notes_.push_back({0, 0, Damage::LongLine,
                      Counted(longLines_ - PlacesNoted, "more line", "more lines") +
                          " longer than 49 characters"});
  // This shifts the notes, so the saved positions must not be used from here on.
  std::erase_if(notes_, [](const SalvageNote& note) { return note.What.empty(); });
  // In the order of the file; what is counted for the whole file last.
  std::stable_sort(notes_.begin(), notes_.end(), [](const SalvageNote& a, const SalvageNote& b) {
    auto place = [](const SalvageNote& n) {
      return std::pair(n.Line == 0 ? SIZE_MAX : n.Line, n.Column);
    };
    return place(a) < place(b);
  });
}

std::string PlacedFault(const std::string& file, const SalvageNote& note) {
  if (note.Line == 0) return Shown(file) + ": " + note.What;
  return Shown(file) + ":" + std::to_string(note.Line) + ":" + std::to_string(note.Column) + ": " +
         note.What;
}

std::string PlacedSalvage(const std::string& file, const SalvageNote& note, bool escape) {
  std::string made;
  switch (note.Kind) {
    case Damage::NotDocument:
      made = "read as document lines from line 1";
      break;
    case Damage::Byte:
      // `escape` must be the value given to SalvagedText, or the note tells of another replacement
      // than the one written.
      if (!escape) {
        made = "written as U+FFFD";
      } else if (note.Line == 0) {
        // This note sums up several bytes, so it shows the form and no value.
        made = "written as \\xNN";
      } else {
        char code[24];
        std::snprintf(code, sizeof code, "written as \\x%02X", note.Byte);
        made = code;
      }
      break;
    case Damage::LongLine:
      made = "kept";
      break;
    case Damage::LfEnds:
      made = "read as line ends";
      break;
    case Damage::AfterEnd:
      made = "read as well";
      break;
    case Damage::TooManyLines:
      made = "all kept";
      break;
  }
  SalvageNote said = note;
  said.What = "note: " + note.What + "; " + made;
  return PlacedFault(file, said);
}

std::string SalvagedText(std::string_view bytes, bool escape) {
  std::string text;
  for (char c : bytes) {
    auto b = static_cast<std::uint8_t>(c);
    if (StandsForGlyph(b)) {
      // Glyph codes start 32 below the bytes: byte 65 is code 33.
      AppendUtf8(text, GlyphCharacter(static_cast<GlyphCode>(b - 32)));
    } else if (escape) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", b);
      text += code;
    } else {
      AppendUtf8(text, U'\uFFFD');
    }
  }
  return text;
}
