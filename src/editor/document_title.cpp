#include "editor/document_title.h"

#include "charset/glyph_characters.h"
#include "platform/video/video.h"
#include "state/program_state.h"

namespace {

// The name as a title shows it: a window title is UTF-8, so each byte of the name that
// is not becomes U+FFFD, as file managers show such names.
std::string ShownName(std::string_view name) {
  std::string shown;
  while (!name.empty()) {
    char32_t c = TakeUtf8Character(name);
    if (c == NotUtf8) {
      c = U'\uFFFD';
      name.remove_prefix(1);
    }
    AppendUtf8(shown, c);
  }
  return shown;
}

}  // namespace

std::string DocumentTitle() {
  std::string title = "zylk3";
  if (!State.DocumentName.empty()) title += " \u2014 " + ShownName(State.DocumentName);
  if (State.DocumentChanged) title += " *";
  return title;
}

void NameDocument(const std::string& name) {
  // The name without its directories, whichever way they were written.
  const std::size_t directories = name.find_last_of("/\\:");
  State.DocumentName = directories == std::string::npos ? name : name.substr(directories + 1);
  State.DocumentHostPath.clear();
  State.DocumentChanged = false;
  SetWindowTitle(DocumentTitle());
}

void NameHostDocument(const std::string& path) {
  State.DocumentName = path.substr(path.rfind('/') + 1);
  State.DocumentHostPath = path;
  State.DocumentChanged = false;
  SetWindowTitle(DocumentTitle());
}

void NoteDocumentChanged() {
  if (State.DocumentChanged) return;
  State.DocumentChanged = true;
  SetWindowTitle(DocumentTitle());
}
