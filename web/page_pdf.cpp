// The print view's "Download PDF": a print as the PDF that zylk3tool preview makes of it,
// by the same writer, with the same text over the dots. The page reads the bytes before
// its next call.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "document_text/print_pdf.h"

namespace {

std::vector<std::uint8_t> made;

}  // namespace

extern "C" {

// The PDF of a print's `size` bytes on a sheet `width` by `height` inches, of the
// `pages` pages that the view shows, titled: its size, its bytes at PagePdfBytes().
std::size_t PagePrintPdf(const std::uint8_t* bytes, std::size_t size, double width, double height,
                         int pages, const char* title) {
  made.clear();
  PrintPdf pdf({width, height}, static_cast<std::size_t>(pages), {title, "zylk3"},
               [](std::span<const std::uint8_t> piece) {
                 made.insert(made.end(), piece.begin(), piece.end());
                 return true;
               });
  pdf.Feed({bytes, size});
  pdf.Finish();
  return made.size();
}

const std::uint8_t* PagePdfBytes() {
  return made.data();
}
}
