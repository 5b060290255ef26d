// A box of documents converted by zylk3tool (to-text, from-text, check) beside the
// floor: what any program must do for the same work and nothing more, in as many
// processes. The floor lists the box, reads each file, converts it with the tool's own
// conversion, and (but for check) writes a new file, flushes it and renames it into
// place; each of its processes takes an equal run of the files. The two are timed in
// turn, in the same run, on tmpfs (/dev/shm) and on the disk of the build directory, at
// 1, 2, 4, 8 and all workers; `ratio` is the tool's files a second over the floor's in
// the same round.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"
#include "document_text/document_reader.h"
#include "document_text/glyph_text.h"
#include "output/document_format.h"
#include "scratch.h"
#include "tools/zylk3tool/salvage.h"

namespace {

namespace fs = std::filesystem;

constexpr int DocumentsPerDisk = 100;
// The box in memory is larger than the one on disk, where each file waits for the disk.
constexpr int TmpfsDocuments = 10000, DiskDocuments = 2000;
// Each figure is the median of this many rounds, each the floor and the tool in turn.
constexpr int Rounds = 20;

enum class Command { ToText, FromText, Check };

const char* NameOf(Command command) {
  switch (command) {
    case Command::ToText:
      return "to-text";
    case Command::FromText:
      return "from-text";
    case Command::Check:
      return "check";
  }
  return "";
}

unsigned Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set)) : 1;
}

bool OnTmpfs(const std::string& path) {
  struct statfs st {};
  return statfs(path.c_str(), &st) == 0 && st.f_type == TMPFS_MAGIC;
}

// The box of `count` documents of 40 lines of up to 49 glyphs, 100 to a diskette
// folder, as they might come off a box of old diskettes, and the same as text.
struct Box {
  Box(const std::string& parent, int count) : documents(count) {
    path = parent + "/zylk3-batch-XXXXXX";
    if (!mkdtemp(path.data())) std::abort();
    PseudoRandom random;
    auto next = [&random](unsigned below) { return random.Next(below); };
    BuildLayoutTables();
    for (int disk = 0; disk < count / DocumentsPerDisk; ++disk) {
      std::string folder = "/DISK" + std::to_string(disk);
      fs::create_directories(path + "/box" + folder);
      fs::create_directories(path + "/text" + folder);
      for (int n = 0; n < DocumentsPerDisk; ++n) {
        std::string doc = "ZYLK3\r\n";
        for (int line = 0; line < 40; ++line) {
          for (unsigned c = next(50); c > 0; --c) doc += static_cast<char>(33 + next(96));
          doc += "\r\n";
        }
        std::string name = folder + "/DOC" + std::to_string(n);
        std::ofstream(path + "/box" + name + ".ZY", std::ios::binary) << doc;
        DocumentReader reader;
        reader.Feed({reinterpret_cast<const std::uint8_t*>(doc.data()), doc.size()});
        if (reader.Finish()) std::abort();
        std::ofstream(path + "/text" + name + ".txt", std::ios::binary)
            << DocumentText(reader.Lines());
      }
    }
  }
  ~Box() { fs::remove_all(path); }
  std::string path;
  int documents;
};

const Box* TmpfsBox() {
  static const std::unique_ptr<const Box> box =
      OnTmpfs("/dev/shm") ? std::make_unique<const Box>("/dev/shm", TmpfsDocuments) : nullptr;
  return box.get();
}

const Box* DiskBox() {
  static const std::unique_ptr<const Box> box =
      OnTmpfs(".") ? nullptr : std::make_unique<const Box>(fs::current_path(), DiskDocuments);
  return box.get();
}

// The files under `root`, by their paths from it, from the directory entries alone.
void List(const std::string& root, const std::string& at, std::vector<std::string>& files) {
  DIR* dir = opendir((root + "/" + at).c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string inside = at.empty() ? name : at + "/" + name;
    if (entry->d_type == DT_DIR)
      List(root, inside, files);
    else
      files.push_back(inside);
  }
  closedir(dir);
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char piece[64 * 1024];
  ssize_t n;
  while ((n = read(fd, piece, sizeof piece)) > 0) bytes.append(piece, static_cast<std::size_t>(n));
  close(fd);
  return n == 0;
}

bool WriteReplacing(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".new";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok =
      write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  return ok && rename(temp.c_str(), path.c_str()) == 0;
}

// One file's work in the floor; false if it failed.
bool FloorFile(Command command, const std::string& in, const std::string& out, std::string& said) {
  std::string bytes;
  if (!ReadWhole(in, bytes)) return false;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  switch (command) {
    case Command::ToText: {
      DocumentReader reader;
      reader.Feed({data, bytes.size()});
      return !reader.Finish() && WriteReplacing(out, DocumentText(reader.Lines()));
    }
    case Command::FromText: {
      TextDocument document = ReadDocumentText(bytes, {});
      std::vector<std::uint8_t> encoded = EncodeDocument(document.Lines);
      return !document.Fault && WriteReplacing(out, std::string(encoded.begin(), encoded.end()));
    }
    case Command::Check: {
      SalvageReader reader([](std::string_view) {});
      reader.Feed({data, bytes.size()});
      reader.Finish();
      said += in + ": ok (" + std::to_string(reader.Lines()) + " lines)\n";
      return reader.Notes().empty();
    }
  }
  return false;
}

// The floor over the files under `in`, the outputs under `out`; false if any failed.
bool Floor(Command command, const std::string& in, const std::string& out, unsigned workers) {
  std::vector<std::string> files;
  List(in, "", files);
  const std::string extension = command == Command::ToText ? ".txt" : ".zy";
  std::vector<pid_t> pids;
  for (unsigned w = 0; w < workers; ++w) {
    pid_t pid = fork();
    if (pid != 0) {
      pids.push_back(pid);
      continue;
    }
    std::string folder, said;
    bool ok = true;
    for (std::size_t i = files.size() * w / workers; i < files.size() * (w + 1) / workers; ++i) {
      fs::path output = fs::path(out) / fs::path(files[i]).replace_extension(extension);
      if (command != Command::Check && output.parent_path() != folder) {
        folder = output.parent_path();
        mkdir(out.c_str(), 0777);
        mkdir(folder.c_str(), 0777);
      }
      ok = FloorFile(command, in + "/" + files[i], output, said) && ok;
    }
    // What check says goes where the tool's goes.
    int null = open("/dev/null", O_WRONLY);
    ok = write(null, said.data(), said.size()) == static_cast<ssize_t>(said.size()) && ok;
    _exit(ok ? 0 : 1);
  }
  bool ok = true;
  for (pid_t pid : pids) {
    int status = 0;
    ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
  }
  return ok;
}

// zylk3tool run in `dir` with the words, its output to /dev/null; false if it failed.
bool Tool(const std::string& dir, const std::vector<std::string>& words) {
  static const std::string tool = fs::absolute("zylk3tool");
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (chdir(dir.c_str()) != 0) _exit(127);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

void BM_Batch(benchmark::State& state, Command command, const Box* (*boxOf)()) {
  const Box* box = boxOf();
  if (!box) {
    state.SkipWithError("no such file system here");
    return;
  }
  const unsigned workers =
      state.range(0) == 0 ? Processors() : static_cast<unsigned>(state.range(0));
  const std::string in = command == Command::FromText ? "text" : "box";
  const std::string out = box->path + "/out";
  std::vector<std::string> words{NameOf(command), "-r", in, "-j", std::to_string(workers)};
  if (command != Command::Check) words.insert(words.end(), {"-d", "out"});
  std::vector<double> toolRates, floorRates, ratios;
  auto rate = [&](double seconds) { return box->documents / seconds; };
  for (auto _ : state) {
    // In turn, first one then the other, so that neither always meets a warmer cache.
    double seconds[2];
    for (int k = 0; k < 2; ++k) {
      bool floor = (k + static_cast<int>(ratios.size())) % 2 == 0;
      fs::remove_all(out);
      auto start = std::chrono::steady_clock::now();
      bool ok = floor ? Floor(command, box->path + "/" + in, out, workers) : Tool(box->path, words);
      seconds[floor] =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!ok) {
        state.SkipWithError(floor ? "the floor failed" : "zylk3tool failed");
        return;
      }
    }
    state.SetIterationTime(seconds[0]);
    toolRates.push_back(rate(seconds[0]));
    floorRates.push_back(rate(seconds[1]));
    ratios.push_back(seconds[1] / seconds[0]);
  }
  fs::remove_all(out);
  // Medians: another job's burst on the shared machine spoils a round, not the figure.
  // The ratio is of each round's pair, taken side by side.
  auto median = [](std::vector<double> v) {
    std::ranges::nth_element(v, v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2));
    return v[v.size() / 2];
  };
  state.counters["workers"] = workers;
  state.counters["files_per_s"] = median(toolRates);
  state.counters["floor_files_per_s"] = median(floorRates);
  state.counters["ratio"] = median(ratios);
}

const int Registered = [] {
  struct Place {
    const char* name;
    const Box* (*box)();
  };
  for (Place place : {Place{"tmpfs", TmpfsBox}, Place{"disk", DiskBox}})
    for (Command command : {Command::ToText, Command::FromText, Command::Check}) {
      std::string name = std::string("BM_Batch/") + NameOf(command) + "/" + place.name;
      benchmark::RegisterBenchmark(name.c_str(), BM_Batch, command, place.box)
          ->ArgName("j")
          ->Args({1})
          ->Args({2})
          ->Args({4})
          ->Args({8})
          ->Args({0})
          ->Iterations(Rounds)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  return 0;
}();

}  // namespace
