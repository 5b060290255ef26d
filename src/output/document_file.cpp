#include "output/document_file.h"

#include <string>

#include "charset/glyph_images.h"
#include "editor/document.h"
#include "editor/document_title.h"
#include "editor/prompts.h"
#include "output/document_format.h"
#include "output/printing.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_save.h"
#include "state/program_state.h"

namespace {

std::string AskFileName() {
  ShowPromptText("   Enter path & file name: ");
  return InputLine();
}

void TellAndClose(const std::string& text) {
  ShowPromptText(text);
  WaitAnyKey();
  ClosePrompt();
}

enum class ReadOutcome { Read, NotFound, ReadFailed };

// The whole file goes through the reader before the document is touched; the reader
// keeps at most 301 lines, so a huge file costs no more memory than a full document.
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

// F8 from its file name on: the prompt row is open and shows the name.
void RetrieveNamedDocument(const std::string& name) {
  DocumentReading reading;
  switch (ReadDocumentFile(name, reading)) {
    case ReadOutcome::NotFound:
      TellAndClose("   Cannot find " + name + " ... Press any key  ");
      return;
    case ReadOutcome::ReadFailed:
      TellAndClose("   Cannot read " + name + " ... Press any key ");
      return;
    case ReadOutcome::Read:
      break;
  }
  if (reading.Fault == DocumentFault::NotDocument) {
    TellAndClose("   File " + name + " not correct format ... Press any key ");
    return;
  }
  if (reading.Fault == DocumentFault::TooManyLines) {
    TellAndClose("   File " + name + " has more than 300 lines ... Press any key ");
    return;
  }
  ClearText(State.SavedRow, State.SavedColumn);
  std::uint16_t n = 0;
  for (const LineString& line : reading.Lines) State.TextLines[++n] = line;
  // A file of the magic line alone is the one empty line of a new document.
  State.LineCount = n > 0 ? n : 1;
  for (std::uint16_t r = 1; r <= State.PageLines; ++r) {
    State.ScreenRow = r;
    State.CursorColumn = 1;
    DrawKeyString(KeysOf(TextLine(r)));
  }
  ClosePrompt();
  NameDocument(name);
}

}  // namespace

void SaveDocument() {
  OpenPrompt();
  WritePrompt("   Save as printer code (Y/N) ? _");
  bool printerCode = AskYesNo() == 'Y';
  std::string name = AskFileName();
  std::span lines(&State.TextLines[1], State.LineCount);
  switch (SaveFileSafely(name, printerCode ? EncodePrinterCode(lines) : EncodeDocument(lines))) {
    case SaveResult::Saved:
      // Printer code is not the document: it cannot be retrieved.
      if (!printerCode) NameDocument(name);
      TellAndClose("   Saved " + name + " .. Press any key ... ");
      break;
    case SaveResult::CannotCreate:
      TellAndClose("   Invalid file name ... Press any key ... ");
      break;
    case SaveResult::WriteFailed:
      TellAndClose("   Cannot save " + name + " ... Press any key ... ");
      break;
  }
}

void RetrieveDocument() {
  OpenPrompt();
  WritePrompt("   Enter path & file name: ");
  RetrieveNamedDocument(InputLine());
}

void RetrieveDocument(const std::string& name) {
  OpenPrompt();
  WritePrompt("   Enter path & file name: " + name);
  RetrieveNamedDocument(name);
}
