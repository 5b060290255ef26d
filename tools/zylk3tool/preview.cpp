// preview STREAM -o OUT.pdf|OUT.png|- [--paper letter|a4] [--max-pages N]: what a 9-pin
// printer would print from a printer stream.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/ascii.h"
#include "platform/printer/printer_interpreter.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/page_drawing.h"
#include "tools/zylk3tool/tool_files.h"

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
  if (paper.empty() || paper == "letter") return LetterPaper;
  if (paper == "a4") return A4Paper;
  Fail(BadUsage, "--paper is letter or a4, not " + paper);
}

// A PDF on standard output goes out as it is made, for a print spooler that waits;
// one for a file is written whole at the end, replacing the old file only then.
void WritePdfBytes(const std::string& output, std::vector<std::uint8_t>& gathered,
                   std::span<const std::uint8_t> bytes, bool& written) {
  if (output != "-") {
    gathered.insert(gathered.end(), bytes.begin(), bytes.end());
    return;
  }
  written = written && std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

}  // namespace

int RunPreview(std::span<const std::string> words) {
  CommandLine line = ReadCommandLine(words, {"-o", "--paper", "--max-pages"}, {});
  std::string output = line.Value("-o");
  bool pdf = output == "-" || EndsWith(output, ".pdf");
  if (!pdf && !EndsWith(output, ".png"))
    Fail(BadUsage,
         "the picture to write is named with -o and ends in .pdf or .png (- is a PDF "
         "on standard output)");
  Paper paper = PaperOf(line);
  auto maxPages =
      static_cast<std::size_t>(NumberOption(line, "--max-pages", DefaultMaxPages, 1, 1000000));
  // OUT.png becomes OUT-1.png, OUT-2.png, ...: one picture a page.
  RefuseInputAsOutput(line.Input, pdf ? output : NumberedName(output, 1));

  std::vector<std::uint8_t> gathered;
  bool written = true;
  std::optional<PdfPages> document;
  if (pdf)
    document.emplace(paper, [&](std::span<const std::uint8_t> bytes) {
      WritePdfBytes(output, gathered, bytes, written);
      return written;
    });
  PrinterInterpreter printer(PaperColumns(paper), maxPages, [&](const PrintedPage& page) {
    if (document) {
      document->Add(page);
      return;
    }
    std::string name = NumberedName(output, printer.Pages());
    RefuseInputAsOutput(line.Input, name);
    std::vector<std::uint8_t> picture = PageAsPng(page, paper);
    if (picture.empty()) Fail(BadInput, Shown(name) + ": the picture cannot be made");
    WriteOutput(name, picture);
  });
  ReadInputPieces(line.Input, [&](std::span<const std::uint8_t> piece) { printer.Feed(piece); });
  printer.Finish();
  std::string input = line.Input == "-" ? "standard input" : Shown(line.Input);
  if (printer.Skipped() > 0)
    Note(input + ": warning: " + std::to_string(printer.Skipped()) +
         " printer codes that the preview does not know were skipped");
  if (printer.Stopped())
    Note(input + ": warning: stopped after " + std::to_string(maxPages) +
         " pages, the limit; the rest of the stream was passed over (--max-pages N allows more)");
  if (document) {
    bool finished = document->Finish();
    if (output == "-") {
      if (std::fflush(stdout) != 0 || !finished || !written)
        Fail(BadInput, "standard output cannot be written");
      return 0;
    }
    if (!finished) Fail(BadInput, Shown(output) + ": the PDF cannot be made");
    WriteOutput(output, gathered);
  }
  return 0;
}
