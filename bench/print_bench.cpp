// F6: a document of 300 full lines printed to a file, and the write(2) calls it makes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "edit_session.h"
#include "support/program_start.h"

namespace {

constexpr KeyPair F6{KeyScan::F6, 0};

// The write calls this process has made so far (/proc/self/io counts them).
long long WriteCalls() {
  std::ifstream in("/proc/self/io");
  std::string name;
  long long value = 0;
  while (in >> name >> value)
    if (name == "syscw:") return value;
  return -1;
}

// Each iteration is one pass for F6: every line's margin, glyph commands and line end,
// the six empty lines after each 60th, to a printer file that is emptied between
// iterations (outside the time measured).
void PrintFullDocument(benchmark::State& state) {
  BuiltFont();  // read from the build directory before the printer file is named
  std::string dir = (std::filesystem::temp_directory_path() / "zylk3-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no scratch directory");
    return;
  }
  const std::string printer = dir + "/printer.out";
  LoopState loop;
  StartWithFullLines(Vga16, loop, MaxLines);
  UseSetting("ZYLK3_PRINTER", printer);
  long long writes = 0;
  for (auto _ : state) {
    long long before = WriteCalls();
    Press(loop, F6);
    writes += WriteCalls() - before;
    state.PauseTiming();
    std::filesystem::resize_file(printer, 0);
    state.ResumeTiming();
  }
  State.PrinterStream.Close();
  std::filesystem::remove_all(dir);
  state.counters["writes"] =
      benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
  // 300 document lines and the 5 x 6 empty lines of the page gaps.
  state.counters["printed_lines"] = MaxLines + MaxLines / 60 * 6;
}
BENCHMARK(PrintFullDocument)->Unit(benchmark::kMillisecond);

}  // namespace
