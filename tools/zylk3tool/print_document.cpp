// print DOC [-o OUT]: the bytes that F6 sends to the printer for the document.
#include "charset/layout_tables.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/document_input.h"
#include "tools/zylk3tool/tool_files.h"
#include "tools/zylk3tool/tool_font.h"

int RunPrint(std::span<const std::string> words) {
  CommandLine line = ReadCommandLine(words, {"-o"}, {});
  RefuseInputAsOutput(line.Input, line.Value("-o"));
  BuildLayoutTables();
  std::vector<LineString> lines = ReadDocumentInput(line.Input);
  LoadToolFont();
  WriteOutput(line.Value("-o"), DocumentPrint(lines));
  return 0;
}
