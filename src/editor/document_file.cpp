#include "editor/document_file.h"

#include <string>

#include "charset/glyph_images.h"
#include "editor/document.h"
#include "editor/document_title.h"
#include "editor/prompts.h"
#include "output/stored_document.h"
#include "platform/keyboard/console.h"
#include "state/program_state.h"

namespace {

void TellAndClose(const std::string& text) {
  ShowPromptText(text);
  WaitAnyKey();
  ClosePrompt();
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
  // The command line's document saved under the name it came by goes back to its file.
  bool back = !State.DocumentHostPath.empty() && name == State.DocumentHostPath;
  switch (SaveDocumentFile(name, back ? Naming::Host : Naming::Dos, UsedLines(),
                           printerCode ? SavedFormat::PrinterCode : SavedFormat::Document)) {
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
  RetrieveNamedDocument(AskFileName(), Naming::Dos);
}

void RetrieveDocument(const std::string& path) {
  OpenPrompt();
  WritePrompt(std::string(FileNamePrompt) + path);
  RetrieveNamedDocument(path, Naming::Host);
}
