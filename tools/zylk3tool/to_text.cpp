// to-text DOC [-o OUT]: a document file as UTF-8 text.
#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/document_input.h"
#include "tools/zylk3tool/tool_files.h"

int RunToText(std::span<const std::string> words) {
  CommandLine line = ReadCommandLine(words, {"-o"}, {});
  RefuseInputAsOutput(line.Input, line.Value("-o"));
  BuildLayoutTables();
  std::string text = DocumentText(ReadDocumentInput(line.Input));
  WriteOutput(line.Value("-o"), KeysOf(text));
  return 0;
}
