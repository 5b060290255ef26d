#include "editor/copy_paste.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charset/glyph_characters.h"
#include "charset/glyph_images.h"
#include "editor/document.h"
#include "editor/line_edits.h"
#include "platform/host.h"
#include "platform/keyboard/console.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/key_scans.h"
#include "platform/utf8.h"
#include "state/program_state.h"

void CopyText() {
  if (!PutClipboardText(DocumentText(UsedLines()))) Beep();
}

namespace {

// Each key is typed as in the current mode, and each Enter as the line it opens. None of
// it goes through the keyboard, so none of it can answer a question. What a full line or
// a full document refuses is passed over, with one bell at the end (as for what no key
// types, `passedOver`). In overwrite mode a line is full once the last column has been
// typed: what would only replace it again is refused, as insert mode refuses it.
void TypeKeysOfText(LoopState& loop, std::span<const KeyPair> keys, bool passedOver) {
  bool skipped = passedOver, lineFull = false;
  for (KeyPair key : keys) {
    bool typed = false;
    if (key.Ascii == '\r') {
      typed = InsertLineDown();
      if (typed) lineFull = false;  // a new line takes keys again
    } else if (key.Ascii >= 32 && key.Ascii <= 126 && !lineFull) {
      lineFull = loop.Mode == TypingMode::Overwrite && State.CursorColumn == LineWidth;
      typed = TypeKey(loop, key.Ascii);
    }
    skipped = skipped || !typed;
    // As at the end of a pass: each character finds the mark on the cursor's cell.
    ShowCursor();
  }
  if (skipped) Beep();
}

}  // namespace

// Each character is typed by the key whose glyph shows it, and each line end as Enter.
// The text's last line end only ends its last line, as F12 writes one after every line:
// it is not typed as one more Enter, so that what F12 took comes back as the same lines.
// What no key types (a character that no glyph shows, or the cursor mark's) is passed
// over. A clipboard whose text does not come over pastes nothing, with the bell.
void PasteText(LoopState& loop) {
  const std::optional<std::string> text = ClipboardText();
  if (!text) return Beep();
  std::string_view rest = *text;
  if (rest.ends_with('\n')) rest.remove_suffix(rest.ends_with("\r\n") ? 2 : 1);
  std::vector<KeyPair> keys;
  bool passedOver = false;
  while (!rest.empty()) {
    if (rest.starts_with("\r\n")) rest.remove_prefix(1);  // the CR belongs to the line end
    char32_t c = TakeUtf8Character(rest);
    if (c == NotUtf8) {
      rest.remove_prefix(1);
      passedOver = true;
    } else if (c == U'\n') {
      keys.push_back({KeyScan::Enter, '\r'});
    } else if (KeyCode k = KeyShowing(c); k >= 32 && k <= 126) {
      keys.push_back({0, k});
    } else {
      passedOver = true;
    }
  }
  TypeKeysOfText(loop, keys, passedOver);
}

void TypeQueuedText(LoopState& loop) {
  Translated text = TakeQueuedText();
  TypeKeysOfText(loop, text.Pairs, text.Bell);
}
