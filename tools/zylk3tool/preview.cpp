// preview STREAM|DOC -o OUT.pdf|OUT.png|- [--paper letter|a4] [--max-pages N], or
// preview FILE... -d DIR: what a 9-pin printer would print from a printer stream, or from
// a document as F6 prints it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "charset/layout_tables.h"
#include "document_text/print_pdf.h"
#include "platform/ascii.h"
#include "tools/zylk3tool/batch.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/document_input.h"
#include "tools/zylk3tool/page_drawing.h"
#include "tools/zylk3tool/paper_size.h"
#include "tools/zylk3tool/tool_files.h"
#include "tools/zylk3tool/tool_font.h"

namespace {

// A thousand sheets is more than any print of the editor (300 lines fill 5) and keeps
// a stream of form feeds from making a million pages.
constexpr int DefaultMaxPages = 1000;

bool EndsWith(const std::string& name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (AsciiLower(name[name.size() - ending.size() + i]) != ending[i]) return false;
  }
  return true;
}

Paper PaperOf(const CommandLine& line) {
  std::string paper = line.Value("--paper");
  if (paper.empty() || paper == "auto") return DesktopPaper();
  if (paper == "letter") return LetterPaper;
  if (paper == "a4") return A4Paper;
  Fail(BadUsage, "--paper is auto, letter or a4, not " + paper);
}

// What the printer is sent: a document's print, as F6 makes it, or the stream itself.
std::vector<std::uint8_t> PrinterBytes(const std::string& input) {
  std::vector<std::uint8_t> bytes = ReadInputFile(input);
  if (!StartsAsDocument(bytes)) return bytes;
  std::vector<LineString> lines = DocumentOfBytes(input, bytes);
  LoadToolFont();
  return DocumentPrint(lines);
}

// A reader shows the PDF by the name of what it was made from.
PdfInfo InfoOf(const std::string& input) {
  return {input == "-" ? "" : std::filesystem::path(input).filename().string(), "zylk3tool"};
}

void Warn(const std::string& input, const PrinterInterpreter& printer, std::size_t shrunk,
          std::size_t maxPages) {
  std::string name = input == "-" ? "standard input" : Shown(input);
  if (printer.Skipped() > 0)
    Note(name + ": warning: " + std::to_string(printer.Skipped()) +
         " printer codes that the preview does not know were skipped");
  if (shrunk > 0)
    Note(name + ": warning: the ink of " + std::to_string(shrunk) + " of " +
         std::to_string(printer.Pages()) +
         " pages is larger than what the sheet prints (5 mm in from its edges) and was made "
         "smaller to fit");
  if (printer.Stopped())
    Note(name + ": warning: stopped after " + std::to_string(maxPages) +
         " pages, the limit; the rest of the stream was passed over (--max-pages N allows more)");
}

// The PDF of the input: to standard output as it is made, for a print spooler that
// waits, or whole into the job's file at the end, replacing an old file only then.
void WritePdf(const FileJob& job, Paper paper, std::size_t maxPages) {
  std::vector<std::uint8_t> bytes = PrinterBytes(job.Input);
  LoadToolFont();  // the text is read from the glyphs' images
  std::vector<std::uint8_t> gathered;
  bool toStandardOutput = job.Output == "-";
  PrintPdf pdf(paper, maxPages, InfoOf(job.Input), [&](std::span<const std::uint8_t> piece) {
    if (!toStandardOutput) {
      gathered.insert(gathered.end(), piece.begin(), piece.end());
      return true;
    }
    return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
  });
  pdf.Feed(bytes);
  bool written = pdf.Finish();
  Warn(job.Input, pdf.Printer(), pdf.Shrunk(), maxPages);
  if (!toStandardOutput) return job.Write(job.Output, gathered);
  if (std::fflush(stdout) != 0 || !written)
    Fail(BadInput, "standard output cannot be written: " + SystemReason());
}

// OUT.png becomes OUT-1.png, OUT-2.png, ...: one picture a page.
void WritePngs(const std::string& input, const std::string& output, Paper paper,
               std::size_t maxPages) {
  RefuseInputAsOutput(input, NumberedName(output, 1));
  std::vector<std::uint8_t> bytes = PrinterBytes(input);
  std::size_t shrunk = 0;
  PrinterInterpreter printer(PaperColumns(paper), maxPages, [&](const PrintedPage& page) {
    if (PlaceInk(page, paper).Scale < 1) ++shrunk;
    std::string name = NumberedName(output, printer.Pages());
    RefuseInputAsOutput(input, name);
    std::vector<std::uint8_t> picture = PageAsPng(page, paper);
    if (picture.empty()) Fail(BadInput, Shown(name) + ": the picture cannot be made");
    WriteOutput(name, picture);
  });
  printer.Feed(bytes);
  printer.Finish();
  Warn(input, printer, shrunk, maxPages);
}

}  // namespace

int RunPreview(std::span<const std::string> words) {
  CommandLine line =
      ReadCommandLine(words, {"-o", "--paper", "--max-pages", "-d", "-j"}, {"-r", "--force"}, true);
  std::string output = line.Value("-o");
  bool batch = IsBatch(line);
  bool pdf = batch || output == "-" || EndsWith(output, ".pdf");
  if (!pdf && !EndsWith(output, ".png"))
    Fail(BadUsage,
         "the picture to write is named with -o and ends in .pdf or .png (- is a PDF "
         "on standard output)");
  Paper paper = PaperOf(line);
  auto maxPages =
      static_cast<std::size_t>(NumberOption(line, "--max-pages", DefaultMaxPages, 1, 1000000));
  BuildLayoutTables();
  auto one = [&](const FileJob& job, std::string&) {
    RefuseInputAsOutput(job.Input, job.Output);
    WritePdf(job, paper, maxPages);
    return 0;
  };
  if (batch) return RunBatch("preview", line, ".pdf", {}, one);
  if (!pdf) {
    WritePngs(line.Input, output, paper, maxPages);
    return 0;
  }
  std::string unused;
  return one({line.Input, output}, unused);
}
