#include "editor/copy_paste.h"

#include <optional>
#include <string>
#include <string_view>

#include "charset/glyph_characters.h"
#include "charset/glyph_images.h"
#include "editor/document.h"
#include "editor/line_edits.h"
#include "platform/host.h"
#include "platform/keyboard/console.h"
#include "platform/utf8.h"
#include "state/program_state.h"

void CopyText() {
  if (!PutClipboardText(DocumentText(UsedLines()))) Beep();
}

// Each character is typed as its key types it in the current mode and each line end as
// Enter. None of it goes through the keyboard, so none of it can answer a question. The
// text's last line end only ends its last line, as F12 writes one after every line: it
// is not typed as one more Enter, so that what F12 took comes back as the same lines.
// What no key types (a character that no glyph shows, or the cursor mark's), and what a
// full line or a full document refuses, is passed over, with one bell at the end. In
// overwrite mode a line is full once the last column has been typed: what would only
// replace it again is refused, as insert mode refuses it. A clipboard whose text does
// not come over pastes nothing, with the bell.
void PasteText(LoopState& loop) {
  const std::optional<std::string> text = ClipboardText();
  if (!text) return Beep();
  std::string_view rest = *text;
  if (rest.ends_with('\n')) rest.remove_suffix(rest.ends_with("\r\n") ? 2 : 1);
  bool skipped = false, lineFull = false;
  while (!rest.empty()) {
    if (rest.starts_with("\r\n")) rest.remove_prefix(1);  // the CR belongs to the line end
    char32_t c = TakeUtf8Character(rest);
    bool typed = false;
    if (c == NotUtf8) {
      rest.remove_prefix(1);
    } else if (c == U'\n') {
      typed = InsertLineDown();
      if (typed) lineFull = false;  // a new line takes keys again
    } else if (KeyCode k = KeyShowing(c); k >= 32 && k <= 126 && !lineFull) {
      lineFull = loop.Mode == TypingMode::Overwrite && State.CursorColumn == LineWidth;
      typed = TypeKey(loop, k);
    }
    skipped = skipped || !typed;
    // As at the end of a pass: each character finds the mark on the cursor's cell.
    ShowCursor();
  }
  if (skipped) Beep();
}
