/*
 * Checks the ZYLK3 document format from both sides: EncodeDocument turns lines of keys into bytes,
 * and ParseDocument turns bytes back into lines, or reports a fault and its place. Small helpers
 * build the input and reduce lines to plain strings that can be compared. Exact bytes are pinned
 * for writing, then a round trip, the reading rules, the limit on lines and the place of a fault.
 * The last test feeds one DocumentReading piece by piece, ends it with EndDocumentBytes, and wants
 * the lines that a single ParseDocument gives.
 */
#include "output/document_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charset/layout_tables.h"
#include "support/program_start.h"
#include "support/whole_document.h"

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Nothing here checks the room in a line; the longest text these tests pass has 49 keys.
LineString Line(std::string_view keys) {
  LineString line;
  for (char c : keys) line.Keys[line.Length++] = static_cast<KeyCode>(c);
  return line;
}

// Copies just the first Length keys, so leftovers in the array beyond them cannot make equal lines
// differ.
std::vector<std::string> KeysOfLines(const std::vector<LineString>& lines) {
  std::vector<std::string> out;
  for (const LineString& l : lines)
    out.emplace_back(reinterpret_cast<const char*>(l.Keys.data()), l.Length);
  return out;
}

class DocumentFormat : public ::testing::Test {
 protected:
  void SetUp() override { StartProgram({.LayoutTables = true}); }
};

TEST_F(DocumentFormat, WritesTheMagicAndGlyphCodesPlus32) {
  std::vector<LineString> empty{LineString{}};
  EXPECT_EQ(EncodeDocument(empty), Bytes("ZYLK3\r\n\r\n"));
  // A is glyph 1 and b glyph 4; plus 32 they become bytes 33 (0x21) and 36 (0x24).
  std::vector<LineString> ab{Line("Ab")};
  EXPECT_EQ(EncodeDocument(ab), Bytes("ZYLK3\r\n\x21\x24\r\n"));
  std::vector<LineString> special{Line(" \x7f"), Line(""), Line("  ")};
  EXPECT_EQ(EncodeDocument(special), Bytes("ZYLK3\r\n\x6d\x6f\r\n\r\n\x6d\x6d\r\n"));
}

TEST_F(DocumentFormat, RoundTripKeepsEveryKeyTrailingSpacesAndEmptyLines) {
  std::string all;
  for (int k = 32; k <= 127; ++k) all += static_cast<char>(k);
  // Keys 32 to 127 are 96, too many for one line, so they go as 49 and 47.
  std::vector<LineString> lines{Line(all.substr(0, 49)), Line(all.substr(49)), Line("  x  "),
                                Line(""), Line("")};
  DocumentReading back = ParseDocument(EncodeDocument(lines));
  ASSERT_EQ(back.Fault, DocumentFault::None);
  EXPECT_EQ(KeysOfLines(back.Lines), KeysOfLines(lines));
}

TEST_F(DocumentFormat, ReadingRules) {
  // "a" is glyph 2, byte 34; "b" byte 36.
  struct Case {
    const char* name;
    // May hold zero bytes: the printer code case passes its length, 6, since the literal alone
    // would end at its fourth byte.
    std::string file;
    DocumentFault fault;
    std::vector<std::string> lines;
  } cases[] = {
      {"last line without CR LF", "ZYLK3\r\n\"$", DocumentFault::None, {"ab"}},
      {"CR alone ends a line", "ZYLK3\r\"\r$", DocumentFault::None, {"a", "b"}},
      {"LF after CR belongs to it",
       "ZYLK3\r\n\"\r\n\r\n$\r\n",
       DocumentFault::None,
       {"a", "", "b"}},
      {"Ctrl-Z ends the data", "ZYLK3\r\n\"\r\n\x1a$\r\n", DocumentFault::None, {"a"}},
      {"Ctrl-Z inside a line", "ZYLK3\r\n\"\x1a$", DocumentFault::None, {"a"}},
      {"long line gives its first 49",
       "ZYLK3\r\n" + std::string(49, '"') + "$$\x01\r\n$",
       DocumentFault::None,
       {std::string(49, 'a'), "b"}},
      {"magic only", "ZYLK3\r\n", DocumentFault::None, {}},
      {"magic without line end", "ZYLK3", DocumentFault::None, {}},
      {"empty file", "", DocumentFault::NotDocument, {}},
      {"magic in lower case", "zylk3\r\n\"\r\n", DocumentFault::NotDocument, {}},
      {"magic and a space", "ZYLK3 \r\n\"\r\n", DocumentFault::NotDocument, {}},
      {"lone LF does not end the magic", "ZYLK3\n\"\r\n", DocumentFault::NotDocument, {}},
      {"printer code", std::string("\x1bL\x0c\x00\r\n", 6), DocumentFault::NotDocument, {}},
      {"lone LF inside a line", "ZYLK3\r\n\"\n$\r\n", DocumentFault::NotDocument, {}},
      {"byte below 33", "ZYLK3\r\n\" \r\n", DocumentFault::NotDocument, {}},
      {"byte above 128", "ZYLK3\r\n\x81\r\n", DocumentFault::NotDocument, {}},
  };
  for (const Case& c : cases) {
    DocumentReading r = ParseDocument(Bytes(c.file));
    EXPECT_EQ(r.Fault, c.fault) << c.name;
    // After a fault the lines read so far are left unchecked.
    if (c.fault == DocumentFault::None) {
      EXPECT_EQ(KeysOfLines(r.Lines), c.lines) << c.name;
    }
  }
}

TEST_F(DocumentFormat, Byte128IsTheCursorMarkAndReadsAsDel) {
  // Byte 111 (0x6f) comes back as DEL, and 128 (0x80), the highest byte accepted, as a question
  // mark.
  DocumentReading r = ParseDocument(Bytes("ZYLK3\r\n\x6f\x80\r\n"));
  ASSERT_EQ(r.Fault, DocumentFault::None);
  EXPECT_EQ(KeysOfLines(r.Lines), std::vector<std::string>{"\x7f?"});
}

TEST_F(DocumentFormat, ThreeHundredLinesReadAndTheThreeHundredAndFirstIsTooMany) {
  std::string file = "ZYLK3\r\n";
  for (int i = 0; i < 300; ++i) file += "\"\r\n";
  EXPECT_EQ(ParseDocument(Bytes(file)).Lines.size(), 300u);
  DocumentReading r = ParseDocument(Bytes(file + "$"));
  EXPECT_EQ(r.Fault, DocumentFault::TooManyLines);
  EXPECT_EQ(r.FaultLine, 302u);
  EXPECT_LE(r.Lines.size(), 300u);
}

TEST_F(DocumentFormat, SaysWhereTheFaultLies) {
  DocumentReading r = ParseDocument(Bytes("ZYLK3\r\n\"\r\n\"\"\x07\r\n"));
  EXPECT_EQ(r.Fault, DocumentFault::NotDocument);
  EXPECT_EQ(r.FaultLine, 3u);
  EXPECT_EQ(r.FaultColumn, 3u);
}

TEST_F(DocumentFormat, ReadsTheSameInPiecesAsWhole) {
  std::string file = "ZYLK3\r\n\"$\r\n\r\n$\"\r\n";
  DocumentReading r;
  // One byte a call parts each CR from its LF, so the reading must remember the CR between calls.
  for (char c : file) ReadDocumentBytes(r, std::vector<std::uint8_t>{static_cast<std::uint8_t>(c)});
  EndDocumentBytes(r);
  EXPECT_EQ(KeysOfLines(r.Lines), KeysOfLines(ParseDocument(Bytes(file)).Lines));
}

}  // namespace
