// What the browser edition's page asks after each screen update, for its screen reader's
// mirror of the screen: the title screen, the cursor's line and place, the prompt row and
// the whole document, the lines as the Unicode text that to-text writes.
#include <span>
#include <string>
#include <utility>

#include "charset/glyph_characters.h"
#include "editor/prompts.h"
#include "screen/screen_layout.h"
#include "state/program_state.h"

namespace {

// Each answer stays valid until the next call of the same function.
const char* Kept(std::string& kept, std::string text) {
  kept = std::move(text);
  return kept.c_str();
}

}  // namespace

extern "C" {

// The cursor's document line from 1, 0 before the document is shown; its column from 1.
__attribute__((used)) int PageCursorLine() {
  return State.CurrentLine;
}
__attribute__((used)) int PageCursorColumn() {
  // A prompt takes the cursor to the prompt row and keeps its place meanwhile.
  return PromptText().empty() ? State.CursorColumn : State.SavedColumn;
}

// The cursor's line, without its line end.
__attribute__((used)) const char* PageCursorLineText() {
  static std::string kept;
  std::string text = DocumentText(std::span(&State.TextLines[State.CurrentLine], 1));
  text.pop_back();
  return Kept(kept, std::move(text));
}

__attribute__((used)) const char* PagePromptText() {
  static std::string kept;
  return Kept(kept, std::string(PromptText()));
}

__attribute__((used)) const char* PageTitleScreenText() {
  static std::string kept;
  return Kept(kept, TitleScreenText());
}

__attribute__((used)) const char* PageDocumentText() {
  static std::string kept;
  return Kept(kept, DocumentText(std::span(&State.TextLines[1], State.LineCount)));
}
}
