#include "output/document_file.h"

#include <string>
#include <vector>

#include "charset/glyph_images.h"
#include "editor/document.h"
#include "editor/document_title.h"
#include "editor/prompts.h"
#include "output/document_format.h"
#include "output/printing.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_save.h"
#include "platform/keyboard/console.h"
#include "platform/keyboard/keyboard.h"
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

// No document file comes near this (300 lines of 49 bytes are under 16 KB); a file
// larger is refused before a byte of it is read, as the companion tool refuses it.
constexpr std::uint64_t MostDocumentBytes = 64 * 1024 * 1024;

enum class ReadOutcome { Read, NotFound, ReadFailed, Abandoned };

// Whether the name is a host path (the command line's) or a DOS name (typed).
enum class Naming { Dos, Host };

// The whole file goes through the reader before the document is touched; the reader
// keeps at most 301 lines, so a huge file costs no more memory than a full document.
// A break gives up the reading, as it gives up a print.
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

// F8 from its file name on: the prompt row is open and shows the name.
void RetrieveNamedDocument(const std::string& name, Naming naming) {
  DocumentReading reading;
  switch (ReadDocumentFile(name, naming, reading)) {
    case ReadOutcome::Abandoned:
      Beep();
      ClosePrompt();
      return;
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
  // What the page cannot show is said before the page shows the rest, so that a save
  // over the same name does not lose it unawares.
  if (reading.Unread) {
    ShowPromptText("   File " + name + " not shown whole ... Press any key ");
    WaitAnyKey();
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
  if (naming == Naming::Host)
    NameHostDocument(name);
  else
    NameDocument(name);
}

}  // namespace

void SaveDocument() {
  OpenPrompt();
  WritePrompt("   Save as printer code (Y/N) ? _");
  bool printerCode = AskYesNo() == 'Y';
  std::string name = AskFileName();
  std::span lines(&State.TextLines[1], State.LineCount);
  std::vector<std::uint8_t> bytes = printerCode ? EncodePrinterCode(lines) : EncodeDocument(lines);
  // The command line's document saved under the name it came by goes back to its file.
  bool back = !State.DocumentHostPath.empty() && name == State.DocumentHostPath;
  switch (back ? SaveHostFileSafely(name, bytes) : SaveFileSafely(name, bytes)) {
    case SaveResult::Saved:
      // Printer code is not the document: it cannot be retrieved.
      if (!printerCode && back) NameHostDocument(name);
      if (!printerCode && !back) NameDocument(name);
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
  RetrieveNamedDocument(InputLine(), Naming::Dos);
}

void RetrieveDocument(const std::string& path) {
  OpenPrompt();
  WritePrompt("   Enter path & file name: " + path);
  RetrieveNamedDocument(path, Naming::Host);
}
