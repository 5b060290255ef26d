// The salvage reader against the editor's own reader: where it finds nothing to note,
// the editor reads the very same lines; where the editor refuses a file, or changes it,
// it notes why.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "charset/layout_tables.h"
#include "output/document_format.h"
#include "support/whole_document.h"
#include "tools/zylk3tool/salvage.h"

namespace {

struct Salvaged {
  std::vector<std::string> Lines;
  std::vector<SalvageNote> Notes;
};

Salvaged Salvage(const std::string& bytes, std::size_t cut) {
  Salvaged s;
  SalvageReader reader([&](std::string_view line) { s.Lines.emplace_back(line); });
  auto data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  reader.Feed({data, cut});
  reader.Feed({data + cut, bytes.size() - cut});
  reader.Finish();
  s.Notes = reader.Notes();
  return s;
}

TEST(SalvageReader, FindsNothingOnlyWhereTheEditorReadsTheFileAsItIs) {
  BuildLayoutTables();
  // Files of the bytes that matter: the magic's letters, line ends, Ctrl-Z, bytes
  // of glyphs and bytes of none; some start with the magic line.
  const std::string alphabet = std::string("ZYLK3\r\n\x1a\x21\x80\x6d", 11) + '\0' + "\xC8";
  std::mt19937 random(19);
  std::size_t sound = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = round % 2 == 0 ? "ZYLK3\r\n" : "";
    std::size_t length = random() % 40;
    for (std::size_t i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    if (round % 7 == 0) bytes += std::string(random() % 60, '\x21');  // a long line
    if (round % 11 == 0)
      for (int n = 0; n < 300; ++n) bytes += "\x22\r\n";  // many lines

    Salvaged whole = Salvage(bytes, bytes.size());
    Salvaged pieces = Salvage(bytes, random() % (bytes.size() + 1));
    ASSERT_EQ(pieces.Lines, whole.Lines) << testing::PrintToString(bytes);
    ASSERT_EQ(pieces.Notes.size(), whole.Notes.size()) << testing::PrintToString(bytes);

    DocumentReading editor =
        ParseDocument({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (!whole.Notes.empty()) continue;
    ++sound;
    ASSERT_EQ(editor.Fault, DocumentFault::None) << testing::PrintToString(bytes);
    ASSERT_EQ(editor.Lines.size(), whole.Lines.size()) << testing::PrintToString(bytes);
    for (std::size_t n = 0; n < whole.Lines.size(); ++n) {
      std::string read;
      for (KeyCode k : KeysOf(editor.Lines[n])) read += static_cast<char>(State.KeyToGlyph[k] + 32);
      ASSERT_EQ(read, whole.Lines[n]) << testing::PrintToString(bytes);
    }
  }
  EXPECT_GT(sound, 500u) << "the rounds hold sound documents too";
}

}  // namespace
