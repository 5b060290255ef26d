#include "editor/document_title.h"

#include "platform/video/video.h"
#include "state/program_state.h"

std::string DocumentTitle() {
  std::string title = "zylk3";
  if (!State.DocumentName.empty()) title += " \u2014 " + State.DocumentName;
  if (State.DocumentChanged) title += " *";
  return title;
}

void NameDocument(const std::string& name) {
  State.DocumentFile = name;
  // The name without its directories, whichever way they were written.
  const std::size_t directories = name.find_last_of("/\\:");
  State.DocumentName = directories == std::string::npos ? name : name.substr(directories + 1);
  State.DocumentChanged = false;
  SetWindowTitle(DocumentTitle());
}

void NoteDocumentChanged() {
  if (State.DocumentChanged) return;
  State.DocumentChanged = true;
  SetWindowTitle(DocumentTitle());
}
