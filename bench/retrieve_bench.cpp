// F8: a document of 300 full lines retrieved and its first page drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "edit_session.h"
#include "output/document_format.h"
#include "platform/keyboard/keyboard.h"
#include "support/program_start.h"

namespace {

constexpr const char* DocumentName = "300.zy";

// A scratch directory, made the current one, with the document in it; it goes when
// the program ends.
class ScratchDocument {
 public:
  ScratchDocument() {
    BuiltFont();  // read from the build directory before leaving it
    std::string dir = (std::filesystem::temp_directory_path() / "zylk3-bench-XXXXXX").string();
    if (!mkdtemp(dir.data()) || chdir(dir.c_str()) != 0) {
      std::perror("zylk3 benchmarks: scratch directory");
      std::exit(1);
    }
    dir_ = dir;
    LoopState loop;
    StartWithFullLines(Vga16, loop, MaxLines);
    std::vector<std::uint8_t> bytes = EncodeDocument(std::span(&State.TextLines[1], MaxLines));
    std::ofstream(DocumentName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  ~ScratchDocument() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

 private:
  std::filesystem::path dir_;
};

// Each iteration is one pass for F8: the prompt, the name typed (six letters, each
// echoed), the file read, the old page taken off, the first page of the document drawn
// and the prompt row closed (the legend and the chart strip drawn again). The name
// comes from the key script, which holds one for every iteration.
void RetrieveFullDocument(benchmark::State& state, const ScreenSettings& settings) {
  static ScratchDocument document;
  LoopState loop;
  StartWithFullLines(settings, loop, 1);
  std::string script;
  for (benchmark::IterationCount i = 0; i < state.max_iterations; ++i)
    script += std::string(DocumentName) + "{Enter}";
  UseKeys(script);
  for (auto _ : state) Press(loop, F8);
  if (State.LineCount != MaxLines) state.SkipWithError("the document was not retrieved");
}
EDITOR_BENCHMARK(RetrieveFullDocument);

}  // namespace
