// A PDF's streams through zlib: the page's dots are short runs of numbers, which it
// makes about five times smaller.
#include <zlib.h>

#include "platform/printer/pdf_file.h"

std::vector<std::uint8_t> Deflated(std::span<const std::uint8_t> data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<std::uint8_t> deflated(size);
  if (compress2(deflated.data(), &size, data.data(), static_cast<uLong>(data.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};  // written as it is
  deflated.resize(size);
  return deflated;
}
