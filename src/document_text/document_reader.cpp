/*
 * Passes each piece on to the incremental document parser while keeping a short copy of the file's
 * opening bytes, then turns the parser's fault into a place and a message. Finish must follow the
 * last Feed, since ending the input can itself settle the fault.
 */
#include "document_text/document_reader.h"

#include <algorithm>

namespace {

const std::string LfMagic = std::string(DocumentMagic) + "\n";

}  // namespace

void DocumentReader::Feed(std::span<const std::uint8_t> piece) {
  // The room left shrinks to zero once start_ is full, so the magic line may arrive split over
  // several pieces.
  start_.append(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                   piece.size(), LfMagic.size() - start_.size())));
  ReadDocumentBytes(reading_, piece);
}

std::optional<TextFault> DocumentReader::Finish() {
  EndDocumentBytes(reading_);
  switch (reading_.Fault) {
    case DocumentFault::None:
      return std::nullopt;
    case DocumentFault::NotDocument:
      // A document whose CRs were lost on a trip through another system.
      if (reading_.FaultLine == 1 && start_ == LfMagic)
        return TextFault{{1, DocumentMagic.size() + 1}, "lines end in LF, not CR LF"};
      if (reading_.FaultLine == 1)
        return TextFault{{1, 1}, "not a document file: its first line is not ZYLK3"};
      return TextFault{{reading_.FaultLine, reading_.FaultColumn},
                       "a byte that stands for no glyph (a document holds bytes 33 to 128)"};
    case DocumentFault::TooManyLines:
      return TextFault{{reading_.FaultLine, reading_.FaultColumn}, "more than 300 document lines"};
  }
  return std::nullopt;
}
