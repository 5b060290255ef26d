// from-text TXT -o DOC [--wrap]: UTF-8 text as a document file.
#include <string>

#include "charset/layout_tables.h"
#include "output/document_format.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/glyph_text.h"
#include "tools/zylk3tool/tool_files.h"

int RunFromText(std::span<const std::string> words) {
  CommandLine line = ReadCommandLine(words, {"-o"}, {"--wrap"});
  std::string output = line.Value("-o");
  if (output.empty()) Fail(BadUsage, "the document file to write is named with -o");
  RefuseInputAsOutput(line.Input, output);
  BuildLayoutTables();
  std::vector<std::uint8_t> bytes = ReadInputFile(line.Input);
  TextDocument document = ReadDocumentText(
      {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, line.Has("--wrap"));
  if (document.Fault)
    FailAt(line.Input, document.Fault->Place.Line, document.Fault->Place.Column,
           document.Fault->Message);
  if (document.YoCount > 0)
    Note(line.Input + ":" + std::to_string(document.FirstYo.Line) + ":" +
         std::to_string(document.FirstYo.Column) +
         ": note: Ё and ё are not in the font and were written as Е and е (" +
         std::to_string(document.YoCount) + " in all)");
  WriteOutput(output, EncodeDocument(document.Lines));
  return 0;
}
