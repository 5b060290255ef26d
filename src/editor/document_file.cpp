#include "editor/document_file.h"

#include <string>

#include "charset/glyph_images.h"
#include "editor/document.h"
#include "editor/document_title.h"
#include "editor/prompts.h"
#include "output/stored_document.h"
#include "platform/graphics/graphics.h"
#include "state/program_state.h"

namespace {

void TellAndClose(const std::string& text) {
  ShowPromptText(text);
  WaitAnyKey();
  ClosePrompt();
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
  OutText("   Save as printer code (Y/N) ? _");
  bool printerCode = AskYesNo() == 'Y';
  std::string name = AskFileName();
  switch (SaveDocumentFile(name, UsedLines(),
                           printerCode ? SavedFormat::PrinterCode : SavedFormat::Document)) {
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
  RetrieveNamedDocument(AskFileName());
}

void RetrieveDocument(const std::string& name) {
  OpenPrompt();
  OutText(std::string(FileNamePrompt) + name);
  RetrieveNamedDocument(name);
}
