// What a printer prints from a stream, as a PDF whose pages carry the text read from
// their bit images: the preview's PDFs and the page's "Download PDF" (the glyph font must
// be loaded).
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <vector>

#include "document_text/printer_text.h"
#include "platform/printer/printed_pdf.h"
#include "platform/printer/printer_interpreter.h"

class PrintPdf {
 public:
  PrintPdf(Paper paper, std::size_t maxPages, const PdfInfo& info, PdfFile::Write write);

  void Feed(std::span<const std::uint8_t> bytes) { printer_.Feed(bytes); }
  // The stream has ended; false when a write of the PDF failed.
  bool Finish();

  const PrinterInterpreter& Printer() const { return printer_; }
  // The pages whose ink is larger than the sheet prints, made smaller to fit.
  std::size_t Shrunk() const { return shrunk_; }

 private:
  PrintedPdf pdf_;
  PrinterTextReader reader_;
  PrinterInterpreter printer_;
  // The text of each page under the head, until the page is handed on.
  std::map<std::size_t, std::vector<PrintedCharacter>> text_;
  std::size_t shrunk_ = 0;
};
