/*
 * Feeds a whole buffer through the piecewise reader, and fills fixed-size lines from keys.
 */
#include "support/whole_document.h"

#include <algorithm>

DocumentReading ParseDocument(std::span<const std::uint8_t> bytes) {
  DocumentReading reading;
  ReadDocumentBytes(reading, bytes);
  EndDocumentBytes(reading);
  return reading;
}

void AssignLine(LineString& line, KeyString keys) {
  std::size_t n = std::min<std::size_t>(keys.size(), LineWidth);
  // Codes beyond n stay from before; Length marks the end.
  std::copy_n(keys.begin(), n, line.Keys.begin());
  line.Length = static_cast<std::uint8_t>(n);
}
