// Several files at once: directories walked with -r, each output under -d DIR at its
// input's own path (DISK1/LETTER.ZY and DISK2/LETTER.ZY never meet), the files spread
// over worker processes on every processor, one bad file never stopping the others.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos/host_input.h"
#include "tools/zylk3tool/command_line.h"

// One file's work: its input, and where its output goes.
struct FileJob {
  std::string Input;
  std::string Output;  // a file; "" or "-" for standard output
  bool Batch = false;  // an output of a batch: its directories made, an existing file
  bool Force = false;  // replaced only with --force
  // A batch's -d DIR, inside which its outputs stay, and every main output of the
  // batch with the input it is for.
  std::string Directory = {};
  const std::unordered_map<std::string, std::string>* Taken = nullptr;
  // A file found by a walk of its folder is known to be a regular file.
  InputSeen Seen = InputSeen::ByName;
  // Fails when the output is another input's, or is there already without --force:
  // a job that writes several outputs claims them all before writing any.
  void Claim(const std::string& path) const;
  // Writes one output of the job (Output, or a name made from it); in a batch into its
  // folder held open, which is flushed once for all the files the worker wrote there
  // before their results are final.
  void Write(const std::string& path, std::span<const std::uint8_t> bytes) const;
};

// Does the job and returns its exit code (0, or Salvaged for a file that was not sound),
// its failures through Fail() and its notes through Note(); what it says on standard
// output goes in `out`.
using FileWork = std::function<int(const FileJob& job, std::string& out)>;

// An input of a batch: a file named or found, or a directory that could not be walked.
struct BatchInput {
  std::string Path;
  std::string Unwalked;  // why the directory could not be listed
  bool Found = false;    // by walking a directory
  InputSeen Seen() const { return Found ? InputSeen::ListedRegular : InputSeen::ByName; }
};

// The inputs with every directory replaced by the files under it (with -r), each
// directory's in the order of their names; a directory without -r stays, for its file
// to fail. Links under a directory are passed over, each with a note (a name on the
// command line is followed as given), and so is the line's -d DIR, the outputs.
std::vector<BatchInput> BatchInputs(std::span<const std::string> inputs, const CommandLine& line,
                                    std::string_view command);

// Whether the line asks for a batch: several inputs, -d or -r. A batch command takes
// -d DIR, -r, --force and -j N (workers; as many as processors unless given).
bool IsBatch(const CommandLine& line);

// Runs the work for every input file of the line, the output of each (when
// `extension` is not empty) under -d with that extension. Each file's messages come in
// the order of the inputs, with a progress line on a terminal and, for a batch, a
// summary at the end that counts the files in the words of `counted`.
// The run's exit code: 1 if any file failed, else Salvaged if any was not sound, else 0.
struct CountWords {
  std::string_view Sound = "done", Unsound = "";  // no count of the unsound when ""
};
int RunBatch(std::string_view command, const CommandLine& line, std::string_view extension,
             CountWords counted, const FileWork& work);
