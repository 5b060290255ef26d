// A document file read for all it holds, as a person with a damaged one wants it: every
// line whole, however long, however many, however it ends; and every way in which the
// editor would refuse the file or change it on reading, noted at its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The ways in which a file is not what the editor reads as it is.
enum class Damage { NotDocument, Byte, LongLine, LfEnds, AfterEnd, TooManyLines };

struct SalvageNote {
  std::size_t Line = 0, Column = 0;  // file line and byte column, from 1; 0 for the file
  Damage Kind;
  std::string What;
  std::uint8_t Byte = 0;  // the byte of a Damage::Byte at its place
};

// Fed the file's bytes in pieces; hands on each document line's bytes (its line end
// taken off) as the line ends. A line ends at CR LF, CR or LF. The first line is the
// magic when it is exactly ZYLK3; otherwise it is the first document line. Ctrl-Z
// bytes are dropped and what follows the first of them is read too, unless it is only
// line ends (a DOS editor's last bytes).
class SalvageReader {
 public:
  using LineDone = std::function<void(std::string_view bytes)>;
  explicit SalvageReader(LineDone lineDone);

  void Feed(std::span<const std::uint8_t> bytes);
  void Finish();

  std::size_t Lines() const { return lines_; }
  // What the editor would refuse or change, in the order of the file; a kind of fault
  // met many times is noted at its first places and then counted for the whole file.
  const std::vector<SalvageNote>& Notes() const { return notes_; }

 private:
  void Take(std::uint8_t b);
  void EndLine();
  void NextLine();
  void NoteAt(std::size_t column, Damage kind, std::string what);

  LineDone lineDone_;
  std::vector<SalvageNote> notes_;
  std::string current_;  // the line so far
  std::size_t fileLine_ = 1, lines_ = 0;
  bool inFirst_ = true, afterCR_ = false;
  // Notes whose words wait for the end are held by their number (from 1; 0 for none).
  std::size_t lfLines_ = 0, lfNote_ = 0;      // lines ended by LF alone; the first's note
  bool sawEnd_ = false;                       // a Ctrl-Z has come
  std::size_t afterEnd_ = 0, endNote_ = 0;    // bytes after the first Ctrl-Z; its note
  std::string heldEnds_;                      // line ends after it, until data comes
  std::size_t tooMany_ = 0;                   // the note of the 301st document line
  std::size_t badBytes_ = 0, longLines_ = 0;  // of each, the first PlacesNoted are noted
};

// "FILE:LINE:COLUMN: what", or "FILE: what" for the whole file: a fault as check says it.
std::string PlacedFault(const std::string& file, const SalvageNote& note);
// The same as a note of the salvage, with what it made of the fault.
std::string PlacedSalvage(const std::string& file, const SalvageNote& note, bool escape);

// The line's bytes as UTF-8 text: a byte that stands for a glyph as the character the
// glyph shows, any other as U+FFFD or, with `escape`, as \xNN.
std::string SalvagedText(std::string_view bytes, bool escape);
