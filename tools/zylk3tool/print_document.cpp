// print DOC [-o OUT]: the bytes that F6 sends to the printer for the document.
#include <vector>

#include "charset/layout_tables.h"
#include "output/printing.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/document_input.h"
#include "tools/zylk3tool/tool_files.h"
#include "tools/zylk3tool/tool_font.h"

int RunPrint(std::span<const std::string> words) {
  CommandLine line = ReadCommandLine(words, {"-o"}, {});
  RefuseInputAsOutput(line.Input, line.Value("-o"));
  BuildLayoutTables();
  UseDocument(ReadDocumentInput(line.Input));
  LoadToolFont();
  std::vector<std::uint8_t> printed;
  State.PrinterStream = PrinterDevice(printed);
  PrintDocument(std::span(&State.TextLines[1], State.LineCount));
  WriteOutput(line.Value("-o"), printed);
  return 0;
}
