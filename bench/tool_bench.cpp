// zylk3tool as a user runs it, from the build directory: the preview of a 300-line
// print, and (counters) the peak memory of each run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

}  // namespace
