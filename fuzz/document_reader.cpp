// Any bytes as a document file: the reader never fails but by saying so, keeps its
// bounds, and what it reads writes back as a file that reads the same.
#include <cstdint>
#include <cstdlib>

#include "charset/layout_tables.h"
#include "output/document_format.h"
#include "support/whole_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool tables = (BuildLayoutTables(), true);
  (void)tables;
  std::span<const std::uint8_t> bytes(data, size);
  DocumentReading whole = ParseDocument(bytes);
  // The same bytes in two pieces read the same.
  DocumentReading pieces;
  ReadDocumentBytes(pieces, bytes.first(size / 2));
  ReadDocumentBytes(pieces, bytes.subspan(size / 2));
  EndDocumentBytes(pieces);
  if (pieces.Fault != whole.Fault || pieces.Lines.size() != whole.Lines.size()) std::abort();
  if (whole.Lines.size() > MaxLines) std::abort();
  if (whole.Fault != DocumentFault::None) return 0;
  for (const LineString& line : whole.Lines) {
    if (line.Length > LineWidth) std::abort();
    for (std::size_t i = 0; i < line.Length; ++i)
      if (line.Keys[i] < 32 || line.Keys[i] > 127) std::abort();
  }
  DocumentReading again = ParseDocument(EncodeDocument(whole.Lines));
  if (again.Fault != DocumentFault::None || again.Lines.size() != whole.Lines.size()) std::abort();
  for (std::size_t n = 0; n < whole.Lines.size(); ++n)
    if (again.Lines[n].Length != whole.Lines[n].Length ||
        !std::equal(whole.Lines[n].Keys.begin(),
                    whole.Lines[n].Keys.begin() + whole.Lines[n].Length,
                    again.Lines[n].Keys.begin()))
      std::abort();
  return 0;
}
