/*
 * Bytes fed to the printer become marks, the reader turns them into placed characters, and `text_`
 * keeps these by page until the page goes into the PDF with them.
 */
#include "document_text/print_pdf.h"

PrintPdf::PrintPdf(Paper paper, std::size_t maxPages, const PdfInfo& info, PdfFile::Write write)
    : pdf_(paper, info, std::move(write)),
      reader_([](std::string_view) {},
              [this](std::size_t page, const PrintedCharacter& placed) {
                text_[page].push_back(placed);
              }),
      printer_(
          PaperColumns(paper), maxPages,
          [this, paper](const PrintedPage& page) {
            if (PlaceInk(page, paper).Scale < 1) ++shrunk_;
            // Pages are handed on in order, each with the number of its form.
            std::size_t number = printer_.Pages() - 1;
            auto text = text_.find(number);
            pdf_.Add(page, text == text_.end() ? std::span<const PrintedCharacter>()
                                               : std::span<const PrintedCharacter>(text->second));
            // The span given to `Add` points into `text_`, so the page's entry goes only
            // afterwards.
            text_.erase(text_.begin(), text_.upper_bound(number));
          },
          [this](const PrintedMark& mark) { reader_.Take(mark); }) {}

bool PrintPdf::Finish() {
  // A last page handed on here must still find the PDF open.
  printer_.Finish();
  return pdf_.Finish();
}
