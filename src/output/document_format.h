// The document file: the line "ZYLK3", then one line per document line, each
// character stored as its glyph code + 32, every line ended by CR LF.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "state/program_state.h"

constexpr std::string_view DocumentMagic = "ZYLK3";

// The file bytes of document lines (the layout tables must be built).
std::vector<std::uint8_t> EncodeDocument(std::span<const LineString> lines);

enum class DocumentFault { None, NotDocument, TooManyLines };

// Reads a document file as its bytes come, a piece at a time, keeping at most 301 lines
// (the 301st only to say that there are too many). A line ends at CR, an LF right after
// a CR belongs to its end; the data ends at the end or at the first Ctrl-Z; a last line
// without CR LF counts; of each line the first 49 bytes are taken.
struct DocumentReading {
  std::vector<LineString> Lines;
  DocumentFault Fault = DocumentFault::None;
  // Where the fault lies: file line and byte column, from 1.
  std::size_t FaultLine = 0, FaultColumn = 0;

  // The reader's place.
  std::string Magic;  // the first line, while it can still be the magic
  bool InMagic = true;
  bool LineOpen = false;  // bytes of a line have come since its start
  bool AfterCR = false;   // an LF now still belongs to the line end
  bool Ended = false;     // a Ctrl-Z was met, or the reading stopped at a fault
  // Bytes of the file that the document does not hold: past column 49, or data after
  // the Ctrl-Z (more than line ends); a reader of a file reads on past the Ctrl-Z until
  // it knows.
  bool Unread = false;
  std::size_t Column = 0;  // bytes of the current line so far
  LineString Current;      // the current line, as file bytes
};

void ReadDocumentBytes(DocumentReading& reading, std::span<const std::uint8_t> bytes);
// The data has ended; turns the bytes into key codes and checks the magic.
void EndDocumentBytes(DocumentReading& reading);
