// zylk3tool grep -r over a box of 10,000 documents made by from-text from Russian text,
// beside GNU grep -r over the same documents already converted by to-text -d, and beside
// converting them and then grepping, as a user without zylk3tool grep would.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scratch.h"
#include "support/program_start.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The box's folder, and where the runs write, beside it.
const Scratch& Folder() {
  static const Scratch scratch;
  return scratch;
}
const std::string& Output() {
  static const std::string output = Folder().path + "/out";
  return output;
}

// Runs the program with the words, its output into a file (GNU grep writing to
// /dev/null stops at the first match); its exit code, or -1.
int Run(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, Output().c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

constexpr int Documents = 10000;
constexpr int DocumentLines = 40;

// The place of zylk3tool, found before the box's directory is made current.
const std::string& Tool() {
  static const std::string tool = fs::absolute("zylk3tool").string();
  return tool;
}

// 100 folders of 100 letters each, of 40 lines of Russian words, one line in about 25
// naming Москва; made by from-text, and then as to-text writes them in text/.
const std::string& Box() {
  static const std::string dir = [] {
    const std::string& d = Folder().path;
    const char* words[] = {"письмо", "товарищ", "город",   "река",   "улица",     "дом",   "работа",
                           "время",  "жизнь",   "человек", "день",   "рука",      "слово", "место",
                           "лицо",   "друг",    "глаз",    "вопрос", "Ленинград", "завод", "мама",
                           "привет", "сегодня", "вчера",   "и",      "в",         "на",    "что",
                           "Еще",    "ПИСЬМО",  "1990",    "г.",     "(дома)",    "да,",   "нет!"};
    constexpr int Words = sizeof words / sizeof words[0];
    PseudoRandom random;
    auto next = [&random](unsigned below) { return random.Next(below); };
    for (int folder = 0; folder < Documents / 100; ++folder) {
      std::string texts = d + "/texts/" + std::to_string(folder);
      fs::create_directories(texts);
      for (int n = 0; n < 100; ++n) {
        std::string text;
        for (int line = 0; line < DocumentLines; ++line) {
          std::string one = next(25) == 0 ? "Москва" : "";
          // A line of up to 49 characters (a UTF-8 byte that does not go on one begins one).
          auto characters = [](const std::string& s) {
            return std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; });
          };
          for (;;) {
            std::string word = words[next(Words)];
            if (characters(one) + characters(word) + 1 > 49) break;
            one += (one.empty() ? "" : " ") + word;
          }
          text += one + "\n";
        }
        std::ofstream(texts + "/letter" + std::to_string(n) + ".txt") << text;
      }
    }
    std::string tool = Tool();
    fs::current_path(d);
    if (Run({tool, "from-text", "-r", "texts", "-d", "box"}) != 0 ||
        Run({tool, "to-text", "-r", "box", "-d", "text"}) != 0)
      std::abort();
    return d;
  }();
  return dir;
}

void Time(benchmark::State& state, const std::vector<std::vector<std::string>>& runs) {
  for (auto _ : state)
    for (const std::vector<std::string>& run : runs)
      if (Run(run) != 0) {
        state.SkipWithError(("failed: " + run[0] + " " + run[1]).c_str());
        return;
      }
  state.counters["files_per_s"] =
      benchmark::Counter(Documents, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ZylkGrepOfTheDocuments(benchmark::State& state) {
  Box();
  Time(state, {{Tool(), "grep", "-r", "-i", "москва", "box"}});
}
BENCHMARK(BM_ZylkGrepOfTheDocuments)->Unit(benchmark::kMillisecond)->UseRealTime();

// GNU grep reads Cyrillic's cases in a UTF-8 locale.
void BM_GnuGrepOfTheirText(benchmark::State& state) {
  Box();
  ScopedSetting locale("LC_ALL", "C.UTF-8");
  Time(state, {{"grep", "-r", "-n", "-i", "москва", "text"}});
}
BENCHMARK(BM_GnuGrepOfTheirText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertThenGnuGrep(benchmark::State& state) {
  Box();
  ScopedSetting locale("LC_ALL", "C.UTF-8");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all("converted");
    state.ResumeTiming();
    if (Run({Tool(), "to-text", "-r", "box", "-d", "converted"}) != 0 ||
        Run({"grep", "-r", "-n", "-i", "москва", "converted"}) != 0) {
      state.SkipWithError("failed");
      break;
    }
  }
  state.counters["files_per_s"] =
      benchmark::Counter(Documents, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ConvertThenGnuGrep)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
