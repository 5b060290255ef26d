#include "tools/zylk3tool/document_input.h"

#include <algorithm>

#include "output/document_format.h"
#include "tools/zylk3tool/tool_files.h"

std::vector<LineString> ReadDocumentInput(const std::string& path) {
  // As the editor's retrieve reads it: a piece at a time, never more than 301 lines kept.
  DocumentReading reading;
  std::string start;  // the first bytes, to tell a document whose CRs were lost
  const std::string lfMagic = std::string(DocumentMagic) + "\n";
  ReadInputPieces(path, [&](std::span<const std::uint8_t> piece) {
    start.append(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                    piece.size(), lfMagic.size() - start.size())));
    ReadDocumentBytes(reading, piece);
  });
  EndDocumentBytes(reading);
  switch (reading.Fault) {
    case DocumentFault::None:
      break;
    case DocumentFault::NotDocument:
      // A document whose CRs were lost on a trip through another system.
      if (reading.FaultLine == 1 && start == lfMagic)
        FailAt(path, 1, DocumentMagic.size() + 1, "lines end in LF, not CR LF");
      if (reading.FaultLine == 1)
        FailAt(path, 1, 1, "not a document file: its first line is not ZYLK3");
      FailAt(path, reading.FaultLine, reading.FaultColumn,
             "a byte that stands for no glyph (a document holds bytes 33 to 128)");
    case DocumentFault::TooManyLines:
      FailAt(path, reading.FaultLine, reading.FaultColumn, "more than 300 document lines");
  }
  return reading.Lines;
}

void UseDocument(const std::vector<LineString>& lines) {
  std::uint16_t n = 0;
  for (const LineString& line : lines) State.TextLines[++n] = line;
  State.LineCount = n > 0 ? n : 1;
}
