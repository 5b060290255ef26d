// The window: its first frame, presenting changed pixels, and what the program costs
// while it waits for a key. scripts/bench runs this under its own Xvfb, and again under
// a sway of its own on Wayland; without a display each benchmark says so and is skipped.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "edit_session.h"
#include "platform/video/framebuffer.h"
#include "platform/video/video.h"
#include "platform/video/video_window.h"
#include "spawn_program.h"
#include "support/program_start.h"

namespace {

constexpr const char* NoDisplay =
    "no display to open a window on (scripts/bench starts Xvfb, and sway where it is installed)";

// The window's keys are nobody's here.
void IgnoreInput(const SDL_Event&) {}

// The main screen with a page of full lines in real glyphs, drawn headless and then
// shown in a window once and serviced until it is on the screen.
bool OpenWindow(const ScreenSettings& settings, LoopState& loop) {
  StartWithFullLines(settings, loop, MaxLines);
  UseSetting("ZYLK3_VIDEO", "window");
  if (!OpenVideo()) return false;
  PresentScreen();
  for (int i = 0; i < 10; ++i) PumpWindowEvents(10, IgnoreInput);
  return true;
}

// Each iteration runs the keys of `change` outside the timed part and times
// PresentScreen: the rectangles those keys changed are worked out, sent and drawn. The
// window's events are taken between iterations, as the key wait does. Time is the wall
// time; CPU is that of the whole process, the threads of the window's renderer with it.
template <typename Change>
void Presented(benchmark::State& state, const ScreenSettings& settings, Change change) {
  LoopState loop;
  if (!OpenWindow(settings, loop)) return state.SkipWithError(NoDisplay);
  for (auto _ : state) {
    state.PauseTiming();
    change(loop);
    PumpWindowEvents(0, IgnoreInput);
    state.ResumeTiming();
    PresentScreen();
  }
  ResetGraphics();
}

// A typed key in overwrite mode at column 49 of line 1: its cell, the cursor's and the position
// indicator.
void TypedKeyPresented(benchmark::State& state, const ScreenSettings& settings) {
  Presented(state, settings, [](LoopState& loop) { Press(loop, Typed('a')); });
}

// A typed key in insert mode at column 1 of a line of 48: the whole line and the
// indicator. Every second iteration is the Backspace that takes the key back, which
// changes the same cells.
void InsertKeyPresented(benchmark::State& state, const ScreenSettings& settings) {
  int n = 0;
  Presented(state, settings, [&n](LoopState& loop) {
    if (n == 0) {
      Press(loop, Backspace);
      Press(loop, {KeyScan::Home, 0});
      Press(loop, Ins);
    }
    Press(loop, n++ % 2 ? Backspace : Typed('a'));
  });
}

// PgDn to the next page, and back to the first page before the document runs out: the
// whole page of text and the indicator.
void PagePresented(benchmark::State& state, const ScreenSettings& settings) {
  Presented(state, settings, [](LoopState& loop) {
    if (State.CurrentLine + State.PageLines > State.LineCount)
      while (State.CurrentLine > 1) Press(loop, PgUp);
    Press(loop, PgDn);
  });
}

// The whole picture of the window worked out and sent again, as when it is uncovered.
void WholeScreenPresented(benchmark::State& state, const ScreenSettings& settings) {
  Presented(state, settings,
            [](LoopState&) { Screen().Touch(0, 0, Screen().Width() - 1, Screen().Height() - 1); });
}

#define WINDOW_BENCHMARK(fn)                                                                      \
  BENCHMARK_CAPTURE(fn, 16_lines, Vga16)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(fn, 32_lines, Vga32)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)
WINDOW_BENCHMARK(TypedKeyPresented);
WINDOW_BENCHMARK(InsertKeyPresented);
WINDOW_BENCHMARK(PagePresented);
WINDOW_BENCHMARK(WholeScreenPresented);

// The desktop's variables that the window needs, for a program started here: the X
// display, or the Wayland compositor and SDL's choice of it.
std::vector<std::string> DesktopEnvironment() {
  std::vector<std::string> environment;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"})
    if (const char* value = getenv(name)) environment.push_back(std::string(name) + "=" + value);
  return environment;
}

// From build/zylk3 started to its first frame, the title screen, presented in its window
// (the key script answers the page-size question, then pictures the screen as the wait
// for the next key begins: on Wayland once the frame is handed to the compositor, on X
// just before the wait hands it over with the window's first exposure; latency_bench's
// WindowReady times it to the screen). Time is the wall time, looked at every
// millisecond.
void FirstFrame(benchmark::State& state) {
  if (!WindowAvailable()) return state.SkipWithError(NoDisplay);
  const std::filesystem::path picture = std::filesystem::temp_directory_path() /
                                        ("zylk3-bench-frame-" + std::to_string(getpid()) + ".png");
  std::vector<std::string> environment = DesktopEnvironment();
  environment.insert(environment.end(),
                     {"PATH=/usr/bin:/bin", "ZYLK3_VIDEO=window", "ZYLK3_ADAPTER=vga",
                      "ZYLK3_KEYS=N{Snapshot:" + picture.string() + "}"});
  using namespace std::chrono_literals;
  for (auto _ : state) {
    std::filesystem::remove(picture);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = SpawnProgram(environment);
    if (pid < 0) return state.SkipWithError("cannot start ./zylk3 (run in the build directory)");
    for (int i = 0; i < 10000 && !std::filesystem::exists(picture); ++i)
      std::this_thread::sleep_for(1ms);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    bool shown = std::filesystem::exists(picture);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (!shown) return state.SkipWithError("zylk3 showed no frame in a window");
  }
  std::filesystem::remove(picture);
}
BENCHMARK(FirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Processor time of a process and all its threads, in nanoseconds.
long long ProcessCpuNs(pid_t pid) {
  long long total = 0;
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    long long ns = 0;
    if (std::ifstream(task.path() / "schedstat") >> ns) total += ns;
  }
  return total;
}

// build/zylk3 in a window, waiting for its first key in the edit loop (the key script
// answers the page-size question and passes the title screen, then pictures the screen
// as the wait begins, which says that it has begun). "cpu_us_per_s" is the processor
// time it uses, all its threads together, per second of waiting; Time is how long it
// was watched.
void WaitingForAKey(benchmark::State& state) {
  if (!WindowAvailable()) return state.SkipWithError(NoDisplay);
  const std::filesystem::path picture = std::filesystem::temp_directory_path() /
                                        ("zylk3-bench-wait-" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(picture);
  std::vector<std::string> environment = DesktopEnvironment();
  environment.insert(environment.end(),
                     {"PATH=/usr/bin:/bin", "ZYLK3_VIDEO=window", "ZYLK3_ADAPTER=vga",
                      "ZYLK3_KEYS=N{Enter}{Snapshot:" + picture.string() + "}"});
  pid_t pid = SpawnProgram(environment);
  if (pid < 0) return state.SkipWithError("cannot start ./zylk3 (run in the build directory)");

  using namespace std::chrono_literals;
  for (int i = 0; i < 1000 && !std::filesystem::exists(picture); ++i)
    std::this_thread::sleep_for(10ms);
  bool waiting = std::filesystem::exists(picture);
  // The picture is written just before the wait; let the wait begin.
  std::this_thread::sleep_for(200ms);
  double cpuPerSecond = 0;
  const long long startUp = ProcessCpuNs(pid);
  for (auto _ : state) {
    long long before = ProcessCpuNs(pid);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(3s);
    long long used = ProcessCpuNs(pid) - before;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    cpuPerSecond = static_cast<double>(used) / 1e3 / seconds;
  }
  int status = 0;
  bool running = waitpid(pid, &status, WNOHANG) == 0;
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  std::filesystem::remove(picture);
  if (!waiting || !running) return state.SkipWithError("zylk3 did not wait for a key in a window");
  // Start-up always takes some: none at all would mean that nothing was read.
  if (startUp <= 0) return state.SkipWithError("cannot read the processor time of zylk3");
  state.counters["cpu_us_per_s"] = cpuPerSecond;
  state.counters["start_up_cpu_ms"] = static_cast<double>(startUp) / 1e6;
}
BENCHMARK(WaitingForAKey)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
