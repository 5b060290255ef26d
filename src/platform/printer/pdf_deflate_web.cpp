// In the browser there is no zlib to link (the compiler's own would be fetched from the
// network): a PDF's streams go as they are, which every reader takes.
#include "platform/printer/pdf_file.h"

std::vector<std::uint8_t> Deflated(std::span<const std::uint8_t>) {
  return {};
}
