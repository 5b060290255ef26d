// A document file read as the editor's retrieve reads it, a piece at a time (never more
// than 301 lines kept): its lines, or where and why the editor would refuse it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document_text/glyph_text.h"
#include "output/document_format.h"

class DocumentReader {
 public:
  void Feed(std::span<const std::uint8_t> piece);
  // Once every piece is in: the fault, if the editor refuses the file.
  std::optional<TextFault> Finish();
  // The document lines (none for a file of the magic line alone).
  const std::vector<LineString>& Lines() const { return reading_.Lines; }

 private:
  DocumentReading reading_;
  std::string start_;  // the first bytes, to tell a document whose CRs were lost
};
