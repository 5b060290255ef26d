#include "tools/zylk3tool/document_input.h"

#include "document_text/document_reader.h"
#include "tools/zylk3tool/tool_files.h"

std::vector<LineString> ReadDocumentInput(const std::string& path, InputSeen seen) {
  DocumentReader reader;
  ReadInputPieces(
      path, [&](std::span<const std::uint8_t> piece) { reader.Feed(piece); }, seen);
  if (std::optional<TextFault> fault = reader.Finish())
    FailAt(path, fault->Place.Line, fault->Place.Column, fault->Message);
  return reader.Lines();
}

void UseDocument(const std::vector<LineString>& lines) {
  std::uint16_t n = 0;
  for (const LineString& line : lines) State.TextLines[++n] = line;
  State.LineCount = n > 0 ? n : 1;
}
