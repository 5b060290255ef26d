// Start-up: build/zylk3 run as a process, headless, from its start to the edit loop's
// first wait for a key, where its key script runs out and it ends (exit code 124).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "spawn_program.h"

namespace {

struct Run {
  int ExitCode = -1;
  double Seconds = 0, CpuSeconds = 0;
};

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The program in the directory the benchmarks run in, with only these variables.
Run RunProgram(const std::vector<std::string>& environment) {
  Run run;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = SpawnProgram(environment);
  int status = 0;
  rusage usage{};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.CpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    if (WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
  }
  return run;
}

// Time is the wall time of the whole process, from the spawn to its end being
// collected; "cpu_ms" is the process's own processor time (user and system), which
// the benchmark's CPU column, the time of the benchmark itself, does not hold.
void StartUpToFirstKey(benchmark::State& state, const char* answer) {
  const std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "ZYLK3_VIDEO=headless",
                                                "ZYLK3_ADAPTER=vga",
                                                std::string("ZYLK3_KEYS=") + answer + "{Enter}"};
  double cpu = 0;
  for (auto _ : state) {
    Run run = RunProgram(environment);
    if (run.ExitCode != 124) {
      state.SkipWithError(
          "zylk3 did not reach the edit loop (run the benchmarks in the build directory)");
      break;
    }
    state.SetIterationTime(run.Seconds);
    cpu += run.CpuSeconds;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(StartUpToFirstKey, 16_lines, "N")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUpToFirstKey, 32_lines, "Y")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
