// The title screen and the main screen, pixel for pixel, against pictures that were
// looked at and found right (tests/fixtures). A change to the glyph art or the fonts
// changes them: look at the new pictures before putting them in place.
#include <gtest/gtest.h>

#include "e2e/run_program.h"

namespace {

TEST(Screens, AreThePicturesThatWereReviewed) {
  std::string dir = ScratchDir();
  RunOptions options{
      .Env = {{"ZYLK3_VIDEO", "headless"},
              {"ZYLK3_ADAPTER", "vga"},
              {"ZYLK3_KEYS", "n{Snapshot:" + dir +
                                 "/title.png}{Enter}Privet, mir!{Enter}{Ins}abc{Snapshot:" + dir +
                                 "/main.png}{Esc}y"}}};
  ASSERT_EQ(RunProgram(options).ExitCode, 0);
  for (const char* screen : {"title", "main"}) {
    Picture shown = ReadPng(dir + "/" + screen + ".png");
    Picture reviewed = ReadPng(
        FixtureDir() + "/" + (std::string(screen) == "title" ? "title_vga.png" : "main_vga16.png"));
    ASSERT_EQ(reviewed.Width, 640) << screen;
    ASSERT_EQ(shown.Height, reviewed.Height) << screen;
    int differing = 0;
    for (std::size_t i = 0; i < shown.Pixels.size(); ++i)
      differing += shown.Pixels[i] != reviewed.Pixels[i];
    EXPECT_EQ(differing, 0) << screen << ": pixels differ from the reviewed picture";
  }
}

}  // namespace
