// zylk3tool as a user runs it, from the build directory: the preview of a 300-line
// print, and (counters) the peak memory of each run; to-text of a box of 10,000
// documents on one processor and on all of them, in files a second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scratch.h"

extern char** environ;

namespace {

// Runs ./zylk3tool with the words; its peak resident memory in KiB, -1 if it failed.
long RunTool(std::vector<std::string> words) {
  words.insert(words.begin(), "./zylk3tool");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

// A scratch directory with a document of 300 full lines of every glyph in turn, and
// the printer stream of it.
const std::string& ScratchWithPrint() {
  static const Scratch scratch;
  static const std::string dir = [] {
    const std::string& d = scratch.path;
    std::string doc = "ZYLK3\r\n";
    for (int n = 0; n < 300; ++n) {
      for (int c = 0; c < 49; ++c) doc += static_cast<char>(33 + (n * 49 + c) % 96);
      doc += "\r\n";
    }
    std::ofstream(d + "/full.zy", std::ios::binary) << doc;
    if (RunTool({"print", d + "/full.zy", "-o", d + "/full.prn"}) < 0) std::abort();
    return d;
  }();
  return dir;
}

void Preview(benchmark::State& state, const std::string& output) {
  const std::string& dir = ScratchWithPrint();
  long peak = 0;
  for (auto _ : state) {
    long kib =
        RunTool({"preview", dir + "/full.prn", "-o", dir + "/" + output, "--paper", "letter"});
    if (kib < 0) {
      state.SkipWithError("preview failed");
      return;
    }
    peak = std::max(peak, kib);
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
}

void BM_Preview300LinesPng(benchmark::State& state) {
  Preview(state, "page.png");
}
BENCHMARK(BM_Preview300LinesPng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Preview300LinesPdf(benchmark::State& state) {
  Preview(state, "print.pdf");
}
BENCHMARK(BM_Preview300LinesPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int BoxDocuments = 10000;

// 100 diskettes of 100 documents each, of 40 lines of up to 49 glyphs, as they might
// come off a box of old diskettes.
const std::string& ScratchWithBox() {
  static const Scratch scratch;
  static const std::string dir = [] {
    const std::string& d = scratch.path;
    PseudoRandom random;
    auto next = [&random](unsigned below) { return random.Next(below); };
    for (int disk = 0; disk < BoxDocuments / 100; ++disk) {
      std::string folder = d + "/box/DISK" + std::to_string(disk);
      std::filesystem::create_directories(folder);
      for (int n = 0; n < 100; ++n) {
        std::string doc = "ZYLK3\r\n";
        for (int line = 0; line < 40; ++line) {
          for (unsigned c = next(50); c > 0; --c) doc += static_cast<char>(33 + next(96));
          doc += "\r\n";
        }
        std::ofstream(folder + "/DOC" + std::to_string(n) + ".ZY", std::ios::binary) << doc;
      }
    }
    return d;
  }();
  return dir;
}

unsigned Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set)) : 1;
}

// to-text of the whole box with -j workers (0: as many as there are processors).
void BM_ToTextOf10000Documents(benchmark::State& state) {
  const std::string& dir = ScratchWithBox();
  std::string workers = std::to_string(state.range(0) == 0 ? Processors() : state.range(0));
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir + "/text");
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    if (RunTool({"to-text", "-r", dir + "/box", "-d", dir + "/text", "-j", workers}) < 0) {
      state.SkipWithError("to-text failed");
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["workers"] = std::stod(workers);
  state.counters["files_per_s"] = BoxDocuments * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_ToTextOf10000Documents)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
