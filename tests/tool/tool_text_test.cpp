// to-text and from-text of the built zylk3tool, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "tool/tool_run.h"

namespace {

TEST(ToolText, EveryGlyphGoesToTextAndBackByteForByte) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/all.zy", EveryGlyph);
  RunResult toText = Tool({"to-text", "all.zy", "-o", "all.txt"}, dir);
  ASSERT_EQ(toText.ExitCode, 0) << toText.Stderr;
  std::string text = ReadFile(dir + "/all.txt");
  EXPECT_TRUE(text.starts_with("АаБбВв")) << text;
  // The eight characters are glyphs 74 to 81 in order: 0 is 74, the space 77 and the lower block
  // 79.
  EXPECT_NE(text.find("0,. /\u2581\":"), std::string::npos) << "glyphs 74 to 81";
  EXPECT_TRUE(text.ends_with("|<>?\n\n"));
  EXPECT_EQ(Tool({"to-text", "all.zy"}, dir).Stdout, text);

  RunResult fromText = Tool({"from-text", "all.txt", "-o", "back.zy"}, dir);
  ASSERT_EQ(fromText.ExitCode, 0) << fromText.Stderr;
  // Nothing on standard error means no character was replaced or passed over on the way back.
  EXPECT_EQ(fromText.Stderr, "");
  EXPECT_EQ(ReadFile(dir + "/back.zy"), EveryGlyph);
}

TEST(ToolText, TextGoesToADocumentAndBack) {
  std::string dir = ScratchDir();
  const std::string text =
      "Съешь же ещё этих мягких французских булок, да выпей чаю.\n\n  1990 (г.) ▁\n";
  WriteFile(dir + "/t.txt", text);
  RunResult run = Tool({"from-text", "t.txt", "-o", "t.zy", "--wrap"}, dir);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  // The column counts characters, not bytes: ё is the 12th character of its line but starts at
  // byte 21 in UTF-8.
  EXPECT_EQ(run.Stderr,
            "zylk3tool: t.txt:1:12: note: Ё and ё are not in the font and were written as Е and е "
            "(1 in all)\n");
  // The first line stops at 46 characters, since the next word would bring it to 52, and the break
  // replaces the space. The blank line and the two leading spaces survive.
  EXPECT_EQ(Tool({"to-text", "t.zy"}, dir).Stdout,
            "Съешь же еще этих мягких французских булок, да\nвыпей чаю.\n\n  1990 (г.) ▁\n");
}

TEST(ToolText, PassOverWritesWhatGlyphsShowAndNotesTheRest) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/t.txt", "да; нет;\nЁж x\n");
  RunResult refused = Tool({"from-text", "t.txt", "-o", "t.zy"}, dir);
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_EQ(refused.Stderr,
            "zylk3tool: from-text: t.txt:1:3: ';' (U+003B) is shown by no glyph of the font\n");
  RunResult run = Tool({"from-text", "t.txt", "-o", "t.zy", "--pass-over"}, dir);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  // The three passed over are both semicolons and the Latin x, and the note gives the place of the
  // first.
  EXPECT_EQ(run.Stderr,
            "zylk3tool: t.txt:2:1: note: Ё and ё are not in the font and were written as Е and е "
            "(1 in all)\n"
            "zylk3tool: t.txt:1:3: note: ';' (U+003B) and every other character that no glyph of "
            "the font shows were passed over (3 in all)\n");
  EXPECT_EQ(Tool({"to-text", "t.zy"}, dir).Stdout, "да нет\nЕж \n");
}

TEST(ToolText, ReplacesTheOutputOnlyWhenItSucceeds) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/old.zy", EveryGlyph);
  // The fault is on the second line, after a first line that converts, so a tool that wrote as it
  // read would already have damaged old.zy.
  WriteFile(dir + "/bad.txt", "аб\nabc\n");
  WriteFile(dir + "/good.txt", "аб\n");
  EXPECT_EQ(Tool({"from-text", "bad.txt", "-o", "old.zy"}, dir).ExitCode, 1);
  EXPECT_EQ(ReadFile(dir + "/old.zy"), EveryGlyph);
  EXPECT_EQ(Tool({"from-text", "good.txt", "-o", "old.zy"}, dir).ExitCode, 0);
  // Each glyph is stored as its number plus 32: а is glyph 2, hence 0x22, and б is glyph 4, hence
  // 0x24.
  EXPECT_EQ(ReadFile(dir + "/old.zy"), "ZYLK3\r\n\x22\x24\r\n");  // glyphs 2 and 4
}

}  // namespace
