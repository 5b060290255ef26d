// preview STREAM -o OUT.pdf|OUT.png [--paper letter|a4]: what a 9-pin printer would
// print from a printer stream.
#include <string>

#include "platform/ascii.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/page_drawing.h"
#include "tools/zylk3tool/printer_interpreter.h"
#include "tools/zylk3tool/tool_files.h"

namespace {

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

}  // namespace

void RunPreview(std::span<const std::string> words) {
  CommandLine line = ReadCommandLine(words, {"-o", "--paper"}, {});
  std::string output = line.Value("-o");
  bool pdf = EndsWith(output, ".pdf");
  if (!pdf && !EndsWith(output, ".png"))
    Fail(BadUsage, "the picture to write is named with -o and ends in .pdf or .png");
  Paper paper = PaperOf(line);

  PrintedPages pages = InterpretPrinterStream(ReadInputFile(line.Input), PaperColumns(paper));
  if (pages.Skipped > 0)
    Note(line.Input + ": warning: " + std::to_string(pages.Skipped) +
         " printer codes that the preview does not know were skipped");

  if (pdf) {
    if (!DrawPagesAsPdf(pages, paper, output)) Fail(BadInput, output + ": cannot be written");
    return;
  }
  // OUT.png becomes OUT-1.png, OUT-2.png, ...: one picture a page.
  std::string stem = output.substr(0, output.size() - 4), ending = output.substr(stem.size());
  for (std::size_t n = 0; n < pages.Pages.size(); ++n) {
    std::string name = stem + "-" + std::to_string(n + 1) + ending;
    if (!DrawPageAsPng(pages.Pages[n], paper, name)) Fail(BadInput, name + ": cannot be written");
  }
}
