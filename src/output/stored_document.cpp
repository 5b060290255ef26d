#include "output/stored_document.h"

#include <cstdint>
#include <vector>

#include "output/printing.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"

namespace {

// No document file comes near this (300 lines of 49 bytes are under 16 KB); a file
// larger is refused before a byte of it is read, as the companion tool refuses it.
constexpr std::uint64_t MostDocumentBytes = 64 * 1024 * 1024;

}  // namespace

ReadOutcome ReadDocumentFile(const std::string& name, Naming naming, DocumentReading& reading) {
  bool host = naming == Naming::Host;
  if (host ? HostIsDevice(name) : DosIsDevice(name)) return ReadOutcome::ReadFailed;
  DosFile file;
  if ((host ? file.OpenHostForReading(name) : file.OpenForReading(name)) != 0)
    return ReadOutcome::NotFound;
  if (file.Size() > MostDocumentBytes) return ReadOutcome::ReadFailed;
  std::vector<std::uint8_t> buffer(64 * 1024);
  // Past a Ctrl-Z the file is read on only until a byte shows that some went unread.
  while (!reading.Ended || (reading.Fault == DocumentFault::None && !reading.Unread)) {
    if (TakeBreakRequest()) return ReadOutcome::Abandoned;
    long n = file.Read(buffer.data(), buffer.size());
    if (n < 0) return ReadOutcome::ReadFailed;
    if (n == 0) break;
    ReadDocumentBytes(reading, std::span(buffer).first(static_cast<std::size_t>(n)));
  }
  EndDocumentBytes(reading);
  return file.Close() == 0 ? ReadOutcome::Read : ReadOutcome::ReadFailed;
}

SaveResult SaveDocumentFile(const std::string& name, Naming naming,
                            std::span<const LineString> lines, SavedFormat format) {
  std::vector<std::uint8_t> bytes =
      format == SavedFormat::PrinterCode ? EncodePrinterCode(lines) : EncodeDocument(lines);
  return naming == Naming::Host ? SaveHostFileSafely(name, bytes) : SaveFileSafely(name, bytes);
}
