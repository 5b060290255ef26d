#include "tools/zylk3tool/batch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "tools/zylk3tool/output_folders.h"
#include "tools/zylk3tool/tool_files.h"
#include "tools/zylk3tool/worker_processes.h"

namespace {

namespace fs = std::filesystem;

// A name in a folder, as the walk and the outputs write it.
std::string Joined(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.ends_with('/')) joined += '/';
  return joined += name;
}

// The directory of the outputs, which the walk does not enter, so that a second run
// does not read the first's.
struct Outputs {
  bool Exists = false;
  struct stat Found {};
  bool Is(int folder, const char* name) const {
    struct stat st {};
    return Exists && ::fstatat(folder, name, &st, 0) == 0 && st.st_dev == Found.st_dev &&
           st.st_ino == Found.st_ino;
  }
};

// The files under the directory, each directory's in the order of their names, into
// `files`, each known by its directory entry (looked up only where the file system does
// not tell what an entry is). Links are not followed, so no loop can hold the walk and no
// file outside the tree is read; each is named in `links`. A directory that cannot be
// listed is itself an input, to fail with its reason.
void Walk(const std::string& directory, const Outputs& outputs, std::vector<BatchInput>& files,
          std::vector<std::string>& links) {
  DIR* folder = ::opendir(directory.c_str());
  if (!folder) {
    files.push_back({directory, SystemReason(), true});
    return;
  }
  struct Entry {
    std::string Name;
    unsigned char Type;
  };
  std::vector<Entry> entries;
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") entries.push_back({std::string(name), entry->d_type});
  }
  int listed = errno;
  if (listed != 0) {
    ::closedir(folder);
    errno = listed;
    files.push_back({directory, SystemReason(), true});
    return;
  }
  std::ranges::sort(entries, {}, &Entry::Name);
  int fd = ::dirfd(folder);
  for (Entry& entry : entries) {
    if (entry.Type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(fd, entry.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      entry.Type = S_ISLNK(st.st_mode)   ? DT_LNK
                   : S_ISDIR(st.st_mode) ? DT_DIR
                   : S_ISREG(st.st_mode) ? DT_REG
                                         : DT_UNKNOWN;
    }
    std::string path = Joined(directory, entry.Name);
    if (entry.Type == DT_LNK)
      links.push_back(std::move(path));
    else if (entry.Type == DT_DIR && !outputs.Is(fd, entry.Name.c_str()))
      Walk(path, outputs, files, links);
    else if (entry.Type == DT_REG)
      files.push_back({std::move(path), "", true});
  }
  ::closedir(folder);
}

// A relative path without a . or .. among its parts (but leading ./), nor an empty one,
// is already its own place below the current directory: that place, or none.
std::optional<std::string_view> PlainInside(std::string_view path) {
  while (path.starts_with("./")) path.remove_prefix(2);
  if (path.empty() || path.front() == '/') return std::nullopt;
  for (std::size_t at = 0; at <= path.size();) {
    std::size_t end = std::min(path.find('/', at), path.size());
    std::string_view part = path.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    at = end + 1;
  }
  return path;
}

// The input's own path under the directory, with the extension changed: a relative
// path as it is below the current directory `here`, any other by its whole absolute
// path, so that no output lies outside the directory.
std::string MirroredOutput(const std::string& directory, const fs::path& here,
                           const std::string& input, std::string_view extension) {
  std::optional<std::string_view> plain = PlainInside(input);
  if (!plain) {
    fs::path absolute = (here / input).lexically_normal();
    fs::path relative = absolute.lexically_relative(here);
    fs::path inside =
        !relative.empty() && *relative.begin() != ".." ? relative : absolute.relative_path();
    return (fs::path(directory) / inside).replace_extension(extension).string();
  }
  // A plain path's extension is what follows the last dot of its last part, but for
  // one that starts it (.profile has none).
  std::string output = Joined(directory, *plain);
  std::size_t name = output.rfind('/') + 1, dot = output.rfind('.');
  if (dot != std::string::npos && dot > name) output.erase(dot);
  return output += extension;
}

// The folders of this process's outputs: each worker has its own.
OutputFolders Folders;

void RefuseTaken(const FileJob& job, const std::string& path) {
  if (!job.Taken) return;
  auto taken = job.Taken->find(path);
  if (taken != job.Taken->end() && taken->second != job.Input)
    Fail(BadInput, Shown(job.Input) + ": its output " + Shown(path) + " is that of " +
                       Shown(taken->second) + " too");
}

[[noreturn]] void FailExisting(const std::string& path) {
  Fail(BadInput, Shown(path) + ": exists already (--force replaces it)");
}

// An output of a batch in its folder, opened (and with `make` made where missing), and
// what is there already, which only --force replaces.
struct OutputPlace {
  int Folder = -1;
  std::string Name;
  bool There = false;
  struct stat Found {};
};
OutputPlace Look(const FileJob& job, const std::string& path, bool make) {
  OutputPlace place;
  place.Folder = Folders.Open(job.Directory, path, place.Name, make);
  place.There = place.Folder >= 0 &&
                ::fstatat(place.Folder, place.Name.c_str(), &place.Found, AT_SYMLINK_NOFOLLOW) == 0;
  if (place.There && !job.Force) FailExisting(path);
  return place;
}

}  // namespace

std::vector<BatchInput> BatchInputs(std::span<const std::string> inputs, const CommandLine& line,
                                    std::string_view command) {
  std::vector<BatchInput> files;
  std::vector<std::string> links;
  Outputs outputs;
  std::string directory = line.Value("-d");
  outputs.Exists = !directory.empty() && ::stat(directory.c_str(), &outputs.Found) == 0;
  for (const std::string& input : inputs) {
    std::error_code error;
    if (line.Has("-r") && fs::is_directory(input, error))
      Walk(input, outputs, files, links);
    else
      files.push_back({input, ""});
  }
  for (const std::string& link : links)
    std::fprintf(stderr,
                 "zylk3tool: %s: %s: is a link, passed over under -r (named, it is followed)\n",
                 std::string(command).c_str(), Shown(link).c_str());
  return files;
}

void FileJob::Claim(const std::string& path) const {
  RefuseTaken(*this, path);
  if (Batch) Look(*this, path, false);
}

void FileJob::Write(const std::string& path, std::span<const std::uint8_t> bytes) const {
  RefuseTaken(*this, path);
  if (!Batch) {
    RefuseInputAsOutput(Input, path);
    WriteOutput(path, bytes);
    return;
  }
  // Without --force the output is to be new, which its writing sees for itself: the
  // name is not looked up first, a look that waits on the others writing in the folder.
  OutputPlace place;
  if (Force)
    place = Look(*this, path, true);
  else
    place.Folder = Folders.Open(Directory, path, place.Name, true);
  // Only a file that is there already can be the input itself.
  if (place.There) RefuseInputAsOutput(Input, path);
  if (!WriteOutputInFolder(place.Folder, place.Name, path, place.There ? &place.Found : nullptr,
                           bytes))
    FailExisting(path);
}

bool IsBatch(const CommandLine& line) {
  return line.Inputs.size() > 1 || !line.Value("-d").empty() || line.Has("-r");
}

int RunBatch(std::string_view command, const CommandLine& line, std::string_view extension,
             CountWords counted, const FileWork& work) {
  std::string directory = line.Value("-d");
  if (!extension.empty() && directory.empty())
    Fail(BadUsage, "several files need -d DIR, the directory for their outputs");
  if (!line.Value("-o").empty()) Fail(BadUsage, "-o names one output; several go under -d DIR");
  auto processors = static_cast<int>(ProcessorCount());
  auto workers = static_cast<unsigned>(NumberOption(line, "-j", processors, 1, 1024));
  std::vector<BatchInput> inputs = BatchInputs(line.Inputs, line, command);
  if (!extension.empty() && std::ranges::count(line.Inputs, "-") > 0)
    Fail(BadUsage, "standard input has no name to give its output under -d");

  std::vector<FileJob> jobs;
  std::unordered_map<std::string, std::string> taken;  // output -> the input it is for
  const fs::path here = extension.empty() ? fs::path() : fs::current_path();
  for (const BatchInput& input : inputs) {
    FileJob job{input.Path, "", true, line.Has("--force"), directory, &taken, input.Seen()};
    if (!extension.empty() && input.Unwalked.empty())
      job.Output = MirroredOutput(directory, here, input.Path, extension);
    jobs.push_back(job);
  }
  // The folder of each output, numbered as they come: a worker writes the files of one
  // folder together where it can.
  std::vector<std::size_t> folders(jobs.size());
  for (std::size_t i = 1; i < jobs.size(); ++i) {
    std::string_view before = jobs[i - 1].Output, now = jobs[i].Output;
    before = before.substr(0, before.rfind('/') + 1);
    folders[i] = folders[i - 1] + (now.substr(0, now.rfind('/') + 1) != before);
  }
  // Every output is claimed before the work starts, so a clash does not depend on
  // which worker comes first; the first input keeps its output.
  for (const FileJob& job : jobs) taken.emplace(job.Output, job.Input);

  std::string name = "zylk3tool: " + std::string(command) + ": ";
  bool terminal = ErrorsGoToATerminal();
  std::size_t failed = 0, notSound = 0;
  // Standard output is flushed before anything goes to standard error, so that the two
  // keep their order where they meet (a terminal, one log); otherwise it is written as
  // its buffer fills.
  auto toErrors = [&](const std::string& text) {
    if (text.empty()) return;
    std::fflush(stdout);
    std::fputs(text.c_str(), stderr);
  };
  auto clearProgress = [&] {
    if (terminal) toErrors("\r\033[K");
  };
  auto one = [&](std::size_t i) {
    const FileJob& job = jobs[i];
    WorkResult result;
    GatheredNotes = &result.Err;
    try {
      if (!inputs[i].Unwalked.empty())
        Fail(BadInput, Shown(job.Input) + ": cannot be walked: " + inputs[i].Unwalked);
      if (!job.Output.empty() && taken.at(job.Output) != job.Input)
        Fail(BadInput, Shown(job.Input) + ": its output " + Shown(job.Output) +
                           " is also that of " + Shown(taken.at(job.Output)));
      result.Code = work(job, result.Out);
    } catch (const ToolFailure& failure) {
      result.Code = BadInput;
      result.Err += name + failure.Message + "\n";
    } catch (const std::bad_alloc&) {
      result.Code = BadInput;
      result.Err += name + Shown(job.Input) + ": out of memory\n";
    }
    GatheredNotes = nullptr;
    return result;
  };
  WorkSteps steps{one, [] { return Folders.Settle(); },
                  [&](std::size_t i, const WorkResult& result) {
                    clearProgress();
                    std::fputs(result.Out.c_str(), stdout);
                    toErrors(result.Err);
                    if (!result.Failure.empty())
                      toErrors(name + Shown(jobs[i].Input) + ": " + result.Failure + "\n");
                    if (result.Code == Salvaged) ++notSound;
                    if (result.Code != 0 && result.Code != Salvaged) ++failed;
                  },
                  [&](std::size_t finished) {
                    if (terminal)
                      toErrors("\r" + name + std::to_string(finished) + "/" +
                               std::to_string(jobs.size()) + " files");
                  },
                  [&](std::size_t i) { return folders[i]; }};
  RunInWorkers(jobs.size(), workers, steps);
  clearProgress();
  std::fflush(stdout);
  if (IsBatch(line)) {
    std::string summary = std::to_string(jobs.size()) + (jobs.size() == 1 ? " file: " : " files: ");
    summary += std::to_string(jobs.size() - failed - notSound) + " " + std::string(counted.Sound);
    if (!counted.Unsound.empty())
      summary += ", " + std::to_string(notSound) + " " + std::string(counted.Unsound);
    summary += ", ";
    summary += std::to_string(failed) + " failed";
    std::fprintf(stderr, "%s%s\n", name.c_str(), summary.c_str());
  }
  return failed > 0 ? BadInput : notSound > 0 ? Salvaged : 0;
}
