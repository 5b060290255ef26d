// The folders of a batch's outputs under -d DIR, each opened once in a process and held
// while its files are written: no path is walked again for every file, no link below
// DIR is ever followed (DIR itself is followed as given), and a folder's new names are
// flushed once for all the files written into it, not once a file.
#pragma once

#include <string>
#include <vector>

class OutputFolders {
 public:
  OutputFolders() = default;
  OutputFolders(const OutputFolders&) = delete;
  OutputFolders& operator=(const OutputFolders&) = delete;
  ~OutputFolders();

  // The open folder that is to hold `path`, a file below `directory`, and the file's
  // name in it; the folders on the way made where missing (with `make`; without, -1
  // when one is missing). Fails naming the output when a folder is a link or cannot be
  // made.
  int Open(const std::string& directory, const std::string& path, std::string& name, bool make);
  // Flushes each folder opened since the last time: "", or why one could not be.
  std::string Settle();

  // A folder held open, and whether it can be flushed.
  struct Opened {
    int Fd = -1;
    bool Flushable = false;
  };

 private:
  struct Folder {
    std::string Path;  // as the outputs name it: DIR/...
    Opened Held;
  };
  Opened Top(const std::string& directory, const std::string& path, bool make);
  void Flush(const Folder& folder);
  void CloseAll(bool keepCurrent);

  std::string directory_;
  Opened top_;                  // DIR, once opened
  std::vector<Folder> opened_;  // since the last Settle; the last is the current one
  std::string failure_;         // of a folder flushed before the Settle it is told at
};
