// A directory of the fuzzer's own for the files that its inputs make (the editor saves
// under the names its keys type), removed when the fuzzer ends. The inputs run in it;
// the fuzzer itself (its corpus, its crash files, the logs of -jobs) works where it was
// started.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_directory {

inline std::string made;
inline int started = -1;

inline void Remove() {
  std::error_code ignored;
  std::filesystem::remove_all(made, ignored);
}

}  // namespace fuzz_directory

// For LLVMFuzzerInitialize, which sees the command line before the fuzzer reads it. A
// crash is written while an input runs, in the input's directory: a relative place for
// crash files (none given is the current directory) is made absolute.
inline void UseFuzzDirectory(int* argc, char*** argv) {
  using namespace fuzz_directory;
  made = (std::filesystem::temp_directory_path() / "zylk3-fuzz-XXXXXX").string();
  started = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (!::mkdtemp(made.data()) || started < 0) std::abort();
  std::atexit(Remove);

  constexpr std::string_view Flag = "-artifact_prefix=";
  const std::string here = std::filesystem::current_path().string() + "/";
  static std::vector<std::string> words(*argv, *argv + *argc);
  bool given = false;
  for (std::string& word : words) {
    if (!word.starts_with(Flag)) continue;
    given = true;
    if (word.size() > Flag.size() && word[Flag.size()] != '/')
      word = std::string(Flag) + here + word.substr(Flag.size());
  }
  if (!given) words.push_back(std::string(Flag) + here);
  static std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(words.size());
  *argv = pointers.data();
}

// Runs the input in the fuzzer's directory for its lifetime, and empties the directory
// after it, so that an input finds no file of another and replays alone.
class InFuzzDirectory {
 public:
  InFuzzDirectory() {
    if (::chdir(fuzz_directory::made.c_str()) != 0) std::abort();
  }
  ~InFuzzDirectory() {
    if (::fchdir(fuzz_directory::started) != 0) std::abort();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(fuzz_directory::made, ignored))
      std::filesystem::remove_all(entry.path(), ignored);
  }
  InFuzzDirectory(const InFuzzDirectory&) = delete;
  InFuzzDirectory& operator=(const InFuzzDirectory&) = delete;
};
