// A monitor of this test's own, written against host.h alone: the editor shows it every
// frame before each key wait, and with it open the keys, the bell and the clipboard
// stay the program's, as with no window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/host.h"
#include "platform/video/framebuffer.h"
#include "platform/video/video.h"
#include "support/stdin_from.h"

namespace {

constexpr int OutOfKeys = 124;

// Keeps the picture it is shown, and how many times what it shows was the screen.
class KeptMonitor : public VideoBackend {
 public:
  struct Seen {
    int Frames = 0;
    int Whole = 0;  // frames that showed the screen as it was
    std::string Title;
  };
  explicit KeptMonitor(Seen& seen) : seen_(seen) {}

  void Present(const Framebuffer& fb, const std::vector<Rect>& changed) override {
    picture_.resize(fb.Pixels().size());
    for (const Rect& r : changed)
      for (int y = r.Y1; y <= r.Y2; ++y)
        for (int x = r.X1; x <= r.X2; ++x)
          picture_[static_cast<std::size_t>(y * fb.Width() + x)] = fb.At(x, y);
    ++seen_.Frames;
    if (std::equal(picture_.begin(), picture_.end(), fb.Pixels().begin())) ++seen_.Whole;
  }
  void SetTitle(const std::string& title) override { seen_.Title = title; }

 private:
  Seen& seen_;
  std::vector<std::uint8_t> picture_;
};

TEST(Monitor, IsShownEveryFrameBeforeEachKeyWait) {
  StartMainScreen(Vga16);
  static KeptMonitor::Seen seen;
  OpenMonitor(std::make_unique<KeptMonitor>(seen));
  EXPECT_TRUE(MonitorOpen());
  EXPECT_FALSE(HostWindowOpen());
  EditRun run = RunEditLoop("ab{Left}{Enter}c{F4}n");
  EXPECT_EQ(run.ExitCode, OutOfKeys);
  // Seven keys, and the wait in which the script ran out: a frame before each.
  EXPECT_EQ(seen.Frames, 8);
  EXPECT_EQ(seen.Whole, 8);
  EXPECT_EQ(seen.Title, "zylk3 *");  // the window's title, which a changed document marks
  CloseVideo();
}

// The clipboard of a monitor that is not the window is the program's own, and the bell
// is the terminal's alone.
TEST(Monitor, LeavesTheClipboardTheProgramsOwn) {
  StartMainScreen(Vga16);
  static KeptMonitor::Seen seen;
  OpenMonitor(std::make_unique<KeptMonitor>(seen));
  EditRun run = RunEditLoop("ab{F12}{Enter}{Shift+F12}");
  EXPECT_EQ(run.Bells, 0);
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"ab", "ab"}));
  CloseVideo();
}

// Its keys come from the terminal; when the terminal's input has ended the run ends, as
// an editor given Enter for ever would not.
TEST(Monitor, WithoutKeysOfItsOwnEndsTheRunAtTheEndOfTheTerminalsInput) {
  StartMainScreen(Vga16);
  UseSetting("ZYLK3_VIDEO", "window");  // the keys of no window: the terminal's
  static KeptMonitor::Seen seen;
  OpenMonitor(std::make_unique<KeptMonitor>(seen));
  StdinFrom input("/dev/null");
  testing::internal::CaptureStderr();
  EditRun run = RunEditLoop("ab");
  std::string stderrText = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(stderrText, "zylk3: the keyboard's input ended while the program waited for a key\n");
  EXPECT_EQ(DocumentLines(), std::vector<std::string>{"ab"});
  EXPECT_EQ(seen.Frames, 3);
  CloseVideo();
}

}  // namespace
