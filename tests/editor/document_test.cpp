#include "editor/document.h"

#include <gtest/gtest.h>

#include <string>

#include "support/program_start.h"
#include "support/whole_document.h"

namespace {

LineString LineOf(std::string_view text) {
  LineString line;
  AssignLine(line, KeysOf(text));
  return line;
}

// Only the first Length keys are the line's text.
std::string TextOf(const LineString& line) {
  return {reinterpret_cast<const char*>(line.Keys.data()), line.Length};
}

// A document of `count` lines, line n holding the decimal number n.
void NumberedDocument(std::uint16_t count) {
  // State outlives a test, so what an earlier one left is cleared first; lines are then filled
  // from index 1.
  ResetProgramState();
  for (std::uint16_t n = 1; n <= count; ++n) State.TextLines[n] = LineOf(std::to_string(n));
  State.LineCount = count;
}

TEST(FormatNumber3, PadsToThreePlacesAndNeverCuts) {
  struct Case {
    std::uint16_t n;
    const char* text;
  } cases[] = {{7, "  7"}, {49, " 49"}, {300, "300"}, {0, "  0"}, {1000, "1000"}, {65535, "65535"}};
  for (const Case& c : cases) EXPECT_EQ(FormatNumber3(c.n), c.text);
}

// The 'y' at index 48 is the 49th character: keeping the last 49 of the 60 would put an 'x' there.
TEST(AssignLine, KeepsTheFirst49KeyCodes) {
  std::string text(60, 'x');
  text[48] = 'y';
  LineString line = LineOf(text);
  EXPECT_EQ(line.Length, 49);
  EXPECT_EQ(line.Keys[48], 'y');
  EXPECT_EQ(LineOf("").Length, 0);
}

TEST(SpacesOf, GivesThatManySpaces) {
  EXPECT_EQ(TextOf(SpacesOf(0)), "");
  EXPECT_EQ(TextOf(SpacesOf(3)), "   ");
  EXPECT_EQ(TextOf(SpacesOf(49)), std::string(49, ' '));
}

TEST(TextLine, AboveLine300ReadsEmpty) {
  NumberedDocument(300);
  EXPECT_EQ(TextOf(TextLine(300)), "300");
  EXPECT_EQ(TextLine(301).Length, 0);
  EXPECT_EQ(TextLine(315).Length, 0);
  EXPECT_EQ(TextLine(65535).Length, 0);
}

TEST(ShiftLinesDown, OpensAnEmptyLineAndMovesTheRestDown) {
  NumberedDocument(3);
  // The count already includes the line about to be opened when ShiftLinesDown is called;
  // ShiftLinesUp lowers it itself.
  State.LineCount = 4;
  ShiftLinesDown(2);
  EXPECT_EQ(TextOf(TextLine(1)), "1");
  EXPECT_EQ(TextOf(TextLine(2)), "");
  EXPECT_EQ(TextOf(TextLine(3)), "2");
  EXPECT_EQ(TextOf(TextLine(4)), "3");
}

TEST(ShiftLinesDown, UpToLine300) {
  NumberedDocument(299);
  State.LineCount = 300;
  ShiftLinesDown(1);
  EXPECT_EQ(TextOf(TextLine(1)), "");
  EXPECT_EQ(TextOf(TextLine(300)), "299");
  EXPECT_EQ(TextLine(301).Length, 0);
}

TEST(ShiftLinesUp, ClosesTheLineAndEmptiesTheLast) {
  NumberedDocument(4);
  ShiftLinesUp(2);
  EXPECT_EQ(State.LineCount, 3);
  EXPECT_EQ(TextOf(TextLine(2)), "3");
  EXPECT_EQ(TextOf(TextLine(3)), "4");
  EXPECT_EQ(TextLine(4).Length, 0);
}

// The count never falls below 1 here: the line is emptied instead of removed.
TEST(ShiftLinesUp, OnTheOnlyLineEmptiesItAndKeepsOneLine) {
  NumberedDocument(1);
  ShiftLinesUp(1);
  EXPECT_EQ(State.LineCount, 1);
  EXPECT_EQ(TextLine(1).Length, 0);
}

TEST(ShiftLinesUp, OnAFullDocumentEmptiesLine300) {
  NumberedDocument(300);
  ShiftLinesUp(1);
  EXPECT_EQ(State.LineCount, 299);
  EXPECT_EQ(TextOf(TextLine(1)), "2");
  EXPECT_EQ(TextOf(TextLine(299)), "300");
  EXPECT_EQ(TextLine(300).Length, 0);
}

TEST(PageTop, IsTheLineOnRowOne) {
  ResetProgramState();
  State.CurrentLine = 40;
  State.ScreenRow = 8;
  // 40 - 8 + 1 = 33.
  EXPECT_EQ(PageTop(), 33);
}

}  // namespace
