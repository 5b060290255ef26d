// Any bytes as a printer stream: every dot lands on a page of the form.
#include <cstdint>
#include <cstdlib>

#include "tools/zylk3tool/printer_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int LetterWidth = 17 * DotsPerInch / 2;
  PrintedPages pages = InterpretPrinterStream(std::span(data, size), LetterWidth);
  if (pages.Pages.empty()) std::abort();
  for (const PrintedPage& page : pages.Pages)
    for (const PrinterDot& dot : page.Dots)
      if (dot.X >= LetterWidth || dot.Y >= FormRows) std::abort();
  return 0;
}
