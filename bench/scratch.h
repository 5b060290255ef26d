// What the benchmarks that make boxes of files share: a scratch directory, and the
// same pseudo-random numbers in every run.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A scratch directory, gone when the benchmarks end.
struct Scratch {
  Scratch() {
    if (!mkdtemp(path.data())) std::abort();
  }
  ~Scratch() { std::filesystem::remove_all(path); }
  std::string path = (std::filesystem::temp_directory_path() / "zylk3-bench-XXXXXX").string();
};

// A number below `below`, from a sequence that is the same every time.
class PseudoRandom {
 public:
  unsigned Next(unsigned below) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) % below;
  }

 private:
  unsigned seed_ = 1;
};
