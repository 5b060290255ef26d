// Any bytes as a printer stream: every page is a sheet of the form with its ink on it,
// a stream ends in at least one page and never more than the limit, and feeding it in
// two pieces puts the same dots on the same pages as feeding it whole.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/printer/printer_interpreter.h"

namespace {

constexpr int LetterWidth = 17 * DotsPerInch / 2;
constexpr std::size_t MaxPages = 20;

std::vector<std::vector<std::uint8_t>> Interpret(std::span<const std::uint8_t> stream,
                                                 std::size_t split) {
  std::vector<std::vector<std::uint8_t>> pages;
  PrinterInterpreter printer(LetterWidth, MaxPages, [&](const PrintedPage& page) {
    if (page.Width() != LetterWidth) std::abort();
    if (!page.Blank() && (page.InkLeft() < 0 || page.InkRight() > LetterWidth ||
                          page.InkTop() < 0 || page.InkBottom() > FormRows ||
                          page.InkLeft() >= page.InkRight() || page.InkTop() >= page.InkBottom()))
      std::abort();
    std::vector<std::uint8_t> bits;
    for (int y = 0; y < FormRows; ++y)
      bits.insert(bits.end(), page.Row(y).begin(), page.Row(y).end());
    pages.push_back(std::move(bits));
  });
  printer.Feed(stream.first(split));
  printer.Feed(stream.subspan(split));
  printer.Finish();
  if (pages.empty() || pages.size() > MaxPages || printer.Pages() != pages.size()) std::abort();
  return pages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span stream(data, size);
  if (Interpret(stream, size) != Interpret(stream, size / 2)) std::abort();
  return 0;
}
