/*
 * Recognises a document by its first line, decodes its bytes into lines, and prints such lines
 * through the shared `State`. Reading leaves `State` alone; `UseDocument` replaces the document
 * held there, and `DocumentPrint` goes through it, so printing replaces that document too.
 */
#include "tools/zylk3tool/document_input.h"

#include "document_text/document_reader.h"
#include "output/document_format.h"
#include "output/printing.h"
#include "tools/zylk3tool/tool_files.h"

bool StartsAsDocument(std::span<const std::uint8_t> bytes) {
  // One byte beyond the magic is kept, enough to tell ZYLK3 and a line end from a longer word such
  // as ZYLK3X.
  std::string_view start(reinterpret_cast<const char*>(bytes.data()),
                         std::min(bytes.size(), DocumentMagic.size() + 1));
  if (!start.starts_with(DocumentMagic)) return false;
  // The line ends there: at CR, LF, a Ctrl-Z or the end of the file.
  return start.size() == DocumentMagic.size() || start.back() == '\r' || start.back() == '\n' ||
         start.back() == '\x1A';
}

std::vector<LineString> DocumentOfBytes(const std::string& path,
                                        std::span<const std::uint8_t> bytes) {
  DocumentReader reader;
  reader.Feed(bytes);
  if (std::optional<TextFault> fault = reader.Finish())
    FailAt(path, fault->Place.Line, fault->Place.Column, fault->Message);
  return reader.Lines();
}

std::vector<LineString> ReadDocumentInput(const std::string& path, InputSeen seen) {
  return DocumentOfBytes(path, ReadInputFile(path, seen));
}

void UseDocument(const std::vector<LineString>& lines) {
  std::uint16_t n = 0;
  // Lines are numbered from 1, so the first goes to `TextLines[1]`.
  for (const LineString& line : lines) State.TextLines[++n] = line;
  State.LineCount = n > 0 ? n : 1;
}

std::vector<std::uint8_t> DocumentPrint(const std::vector<LineString>& lines) {
  UseDocument(lines);
  std::vector<std::uint8_t> printed;
  State.PrinterStream = PrinterDevice(printed);
  // The count is at least 1 here, so an empty list still prints one line.
  PrintDocument(std::span(&State.TextLines[1], State.LineCount));
  return printed;
}
