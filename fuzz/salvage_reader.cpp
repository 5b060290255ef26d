// Any bytes as a damaged document: the salvage reader reads them the same whole and in
// two pieces, gives back text that is UTF-8, and finds nothing only in a file that the
// editor reads as it is, to the same lines, with no byte left unread.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"
#include "output/document_format.h"
#include "support/whole_document.h"
#include "tools/zylk3tool/salvage.h"

namespace {

struct Salvaged {
  std::vector<std::string> Lines;
  std::vector<SalvageNote> Notes;
};

Salvaged Salvage(std::span<const std::uint8_t> bytes, std::size_t split) {
  Salvaged s;
  SalvageReader reader([&](std::string_view line) { s.Lines.emplace_back(line); });
  reader.Feed(bytes.first(split));
  reader.Feed(bytes.subspan(split));
  reader.Finish();
  s.Notes = reader.Notes();
  return s;
}

bool IsUtf8(std::string_view text) {
  while (!text.empty())
    if (TakeUtf8Character(text) == NotUtf8) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool tables = (BuildLayoutTables(), true);
  (void)tables;
  std::span<const std::uint8_t> bytes(data, size);
  Salvaged whole = Salvage(bytes, size), pieces = Salvage(bytes, size / 2);
  if (pieces.Lines != whole.Lines || pieces.Notes.size() != whole.Notes.size()) std::abort();
  for (const std::string& line : whole.Lines)
    if (!IsUtf8(SalvagedText(line, false)) || !IsUtf8(SalvagedText(line, true))) std::abort();
  if (!whole.Notes.empty()) return 0;
  DocumentReading editor = ParseDocument(bytes);
  if (editor.Fault != DocumentFault::None || editor.Unread ||
      editor.Lines.size() != whole.Lines.size())
    std::abort();
  for (std::size_t n = 0; n < whole.Lines.size(); ++n) {
    std::string read;
    for (KeyCode k : KeysOf(editor.Lines[n])) read += static_cast<char>(State.KeyToGlyph[k] + 32);
    if (read != whole.Lines[n]) std::abort();
  }
  return 0;
}
