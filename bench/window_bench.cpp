// The window: presenting changed pixels, and what the program costs while it waits for
// a key. scripts/bench runs this under its own Xvfb; without a display each benchmark
// says so and is skipped.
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

#include "headless.h"
#include "platform/video/framebuffer.h"
#include "platform/video/video.h"
#include "spawn_program.h"

namespace {

constexpr const char* NoDisplay = "no display to open a window on (scripts/bench starts Xvfb)";

// The window's keys are nobody's here.
void IgnoreInput(const SDL_Event&) {}

// VGA graphics in a window, shown once and serviced until it is on the screen.
bool OpenWindow(std::int16_t mode) {
  setenv("ZYLK3_VIDEO", "window", 1);
  ResetGraphics();
  RegisterBGIdriver(LinkedImage::EGAVGADriver);
  InitGraph(VGA, mode, "");
  if (!VideoIsWindow()) return false;
  PresentScreen();
  for (int i = 0; i < 10; ++i) PumpWindowEvents(10, IgnoreInput);
  return true;
}

// Each iteration changes the pixels of one glyph cell (14 by 10, as DrawKeyGlyph puts
// them) outside the timed part, and times PresentScreen: the changed rectangle is
// converted and uploaded and the window drawn. The window's events are taken between
// iterations, as the key wait does. Time is the wall time; CPU is that of the whole
// process, the threads of the window's renderer with it.
void OneCellPresented(benchmark::State& state, std::int16_t mode) {
  if (!OpenWindow(mode)) return state.SkipWithError(NoDisplay);
  std::uint8_t colour = 0;
  for (auto _ : state) {
    state.PauseTiming();
    colour = static_cast<std::uint8_t>(colour % 15 + 1);
    for (int y = 90; y < 100; ++y)
      for (int x = 300; x < 314; ++x) Screen().Set(x, y, colour);
    PumpWindowEvents(0, IgnoreInput);
    state.ResumeTiming();
    PresentScreen();
  }
  ResetGraphics();
}
BENCHMARK_CAPTURE(OneCellPresented, 16_lines, 0)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneCellPresented, 32_lines, 1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

// The same with every pixel of the screen changed.
void WholeScreenPresented(benchmark::State& state, std::int16_t mode) {
  if (!OpenWindow(mode)) return state.SkipWithError(NoDisplay);
  std::uint8_t colour = 0;
  for (auto _ : state) {
    state.PauseTiming();
    colour = static_cast<std::uint8_t>(colour % 15 + 1);
    Screen().Fill(colour);
    PumpWindowEvents(0, IgnoreInput);
    state.ResumeTiming();
    PresentScreen();
  }
  ResetGraphics();
}
BENCHMARK_CAPTURE(WholeScreenPresented, 16_lines, 0)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WholeScreenPresented, 32_lines, 1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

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
  if (!getenv("DISPLAY") || !WindowAvailable()) return state.SkipWithError(NoDisplay);
  const std::filesystem::path picture = std::filesystem::temp_directory_path() /
                                        ("zylk3-bench-wait-" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(picture);
  std::vector<std::string> environment = {
      "PATH=/usr/bin:/bin", std::string("DISPLAY=") + getenv("DISPLAY"), "ZYLK3_VIDEO=window",
      "ZYLK3_ADAPTER=vga", "ZYLK3_KEYS=N{Enter}{Snapshot:" + picture.string() + "}"};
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
