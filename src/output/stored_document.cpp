#include "output/stored_document.h"

#include <cstdint>

#include "output/printing.h"
#include "platform/dos/dos.h"

ReadOutcome ReadDocumentFile(const std::string& name, DocumentReading& reading) {
  if (DosIsDevice(name)) return ReadOutcome::ReadFailed;
  DosFile file;
  if (file.OpenForReading(name) != 0) return ReadOutcome::NotFound;
  std::uint8_t buffer[4096];
  while (!reading.Ended) {
    long n = file.Read(buffer, sizeof buffer);
    if (n < 0) return ReadOutcome::ReadFailed;
    if (n == 0) break;
    ReadDocumentBytes(reading, std::span(buffer, static_cast<std::size_t>(n)));
  }
  EndDocumentBytes(reading);
  return file.Close() == 0 ? ReadOutcome::Read : ReadOutcome::ReadFailed;
}

SaveResult SaveDocumentFile(const std::string& name, std::span<const LineString> lines,
                            SavedFormat format) {
  return SaveFileSafely(
      name, format == SavedFormat::PrinterCode ? EncodePrinterCode(lines) : EncodeDocument(lines));
}
