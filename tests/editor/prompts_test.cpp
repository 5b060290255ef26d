// The prompt row's line input and waits, seen through the names F7 saves under.
#include "editor/prompts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/run_program.h"
#include "editor_fixture.h"

namespace {

namespace fs = std::filesystem;

// Saves "x" under the name typed with `nameKeys` (the directory in front of them);
// gives the files the directory then holds.
std::vector<std::string> SavedNames(const std::string& dir, const std::string& nameKeys,
                                    EditRun* run = nullptr) {
  StartMainScreen(Vga16);
  EditRun result = RunEditLoop("x{F7}n" + dir + "/" + nameKeys + "{Enter}{Enter}");
  if (run) *run = result;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  return names;
}

TEST(InputLine, TakesTheSecondCharacterOfAnExtendedKey) {
  std::string dir = ScratchDir();
  EXPECT_EQ(SavedNames(dir, "n{Left}{Home}{F7}"), std::vector<std::string>{"nKGA"});
}

TEST(InputLine, BackspaceTakesBackAndEscAndTabDoNothing) {
  std::string dir = ScratchDir();
  EXPECT_EQ(SavedNames(dir, "ab{Backspace}c{Esc}{Tab}"), std::vector<std::string>{"ac"});
}

TEST(InputLine, TakesCharactersAbove127) {
  std::string dir = ScratchDir();
  EXPECT_EQ(SavedNames(dir, "a{Alt+KP2}{Alt+KP0}{Alt+KP0}"), std::vector<std::string>{"a\xc8"});
}

TEST(InputLine, HoldsAt255CharactersAndBeepsForMore) {
  std::string dir = ScratchDir();
  EditRun run;
  std::vector<std::string> names = SavedNames(dir, std::string(300, 'a'), &run);
  std::size_t room = 255 - dir.size() - 1;
  EXPECT_EQ(names, std::vector<std::string>{std::string(room, 'a')});
  EXPECT_EQ(run.Bells, static_cast<int>(300 - room));
}

TEST(InputLine, EndsInTheEmptyTextAtOnce) {
  StartMainScreen(Vga16);
  EditRun run = RunEditLoop("x{F8}{Backspace}{Enter}{Enter}");
  EXPECT_EQ(run.Bells, 0);
  EXPECT_EQ(DocumentLines(), std::vector<std::string>{"x"});
}

TEST(WaitAnyKey, LeavesTheScanCodeOfAnExtendedKeyForTheNextQuestion) {
  std::string dir = ScratchDir();
  StartMainScreen(Vga16);
  // Shift+F6 ends the "Saved" wait with its 0; its "Y" then answers F4's question.
  RunEditLoop("x{F7}n" + dir + "/a.zy{Enter}{Shift+F6}{F4}");
  EXPECT_EQ(DocumentLines(), std::vector<std::string>{""});
}

// What a screen reader is told the prompt row says, where the keys leave it.
TEST(PromptText, IsWhatTheRowSaysUntilThePromptCloses) {
  const std::string dir = ScratchDir();
  const struct {
    std::string keys, said;
  } cases[] = {
      {"{F4}", "   Clear all text? Are you sure (Y/N) ? "},
      {"{Esc}", "   Quit program? Are you sure (Y/N) ? "},
      {"x{F7}", "   Save as printer code (Y/N) ? _"},
      {"x{F7}nab{Backspace}c", "   Enter path & file name: ac"},
      {"x{F7}n" + dir + "/a.zy{Enter}", "   Saved " + dir + "/a.zy .. Press any key ... "},
      {"{F8}" + dir + "/gone.zy{Enter}", "   Cannot find " + dir + "/gone.zy ... Press any key  "},
      {"{F4}n", ""},
      {"x{F7}n" + dir + "/b.zy{Enter}{Enter}", ""},
  };
  for (const auto& c : cases) {
    StartMainScreen(Vga16);
    RunEditLoop(c.keys);
    EXPECT_EQ(PromptText(), c.said) << c.keys;
  }
}

TEST(Prompts, PutTheChartAndLegendBack) {
  StartMainScreen(Vga16);
  RunEditLoop("");
  const std::vector<std::uint8_t> before = Screen().Pixels();
  StartMainScreen(Vga16);
  RunEditLoop("{F4}n");
  EXPECT_TRUE(PageMatchesDocument());
  EXPECT_EQ(Screen().Pixels(), before);
}

}  // namespace
