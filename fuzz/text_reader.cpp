// Any bytes as the text of from-text, with long lines refused and broken, what no glyph
// shows refused and passed over, and with a long text in parts: the reader never fails but by
// saying where, what it reads is a document, and the document written out as to-text writes it
// reads back the same. Text that needed no mending (no byte-order mark, CR, Ё or broken line) comes
// back byte for byte, with a line end after its last line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"
#include "document_text/glyph_text.h"

namespace {

bool SameLines(std::span<const LineString> a, std::span<const LineString> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t n = 0; n < a.size(); ++n)
    if (!std::ranges::equal(KeysOf(a[n]), KeysOf(b[n]))) return false;
  return true;
}

// A document read without a fault is one the editor can hold, and comes back from its
// text as it is.
void CheckDocument(const TextDocument& document, std::size_t mostLines) {
  if (document.Fault) {
    if (document.Fault->Place.Line == 0 || document.Fault->Place.Column == 0) std::abort();
    return;
  }
  if (document.Lines.size() > mostLines) std::abort();
  for (const LineString& line : document.Lines) {
    if (line.Length > LineWidth) std::abort();
    for (KeyCode k : KeysOf(line))
      if (k < 32 || k > 127) std::abort();
  }
  TextDocument again = ReadDocumentText(DocumentText(document.Lines), {});
  if (again.Fault || again.YoCount != 0 || !SameLines(again.Lines, document.Lines)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool tables = (BuildLayoutTables(), true);
  (void)tables;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  TextDocument plain = ReadDocumentText(text, {});
  CheckDocument(plain, MaxLines);
  TextDocument wrapped = ReadDocumentText(text, {.Wrap = true});
  CheckDocument(wrapped, MaxLines);
  // Breaking only ever mends a line that is too long.
  if (!plain.Fault && (wrapped.Fault || !SameLines(wrapped.Lines, plain.Lines))) std::abort();

  TextDocument passing = ReadDocumentText(text, {.PassOver = true});
  CheckDocument(passing, MaxLines);
  // Passing over only mends a character that no glyph shows.
  if (!plain.Fault &&
      (passing.Fault || passing.PassedCount != 0 || !SameLines(passing.Lines, plain.Lines)))
    std::abort();

  std::vector<LineString> parts;
  TextDocument split = ReadDocumentText(text, {}, [&](std::span<const LineString> lines) {
    if (lines.size() != MaxLines) std::abort();
    parts.insert(parts.end(), lines.begin(), lines.end());
  });
  CheckDocument(split, MaxLines);
  if (!plain.Fault && (!parts.empty() || split.Fault || !SameLines(split.Lines, plain.Lines)))
    std::abort();

  if (!plain.Fault && plain.YoCount == 0 && !text.starts_with("\xEF\xBB\xBF") &&
      text.find('\r') == text.npos) {
    std::string back = DocumentText(plain.Lines);
    if (back != text && back != std::string(text) + "\n") std::abort();
  }
  return 0;
}
