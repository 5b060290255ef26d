#include "tools/zylk3tool/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <new>
#include <system_error>
#include <vector>

#include "tools/zylk3tool/tool_files.h"
#include "tools/zylk3tool/worker_processes.h"

namespace {

namespace fs = std::filesystem;

// The files under the directory, each directory's in the order of their names, into
// `files`. Links are not followed, so no loop can hold the walk and no file outside the
// tree is read; each is named in `links`. The directory of the outputs is not walked,
// so a second run does not read the first's; a directory that cannot be listed is
// itself an input, to fail with its reason.
void Walk(const fs::path& directory, const fs::path& outputs, std::vector<BatchInput>& files,
          std::vector<std::string>& links) {
  std::error_code error, unused;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
    entries.push_back(*it);
  if (error) {
    files.push_back({directory.string(), error.message(), true});
    return;
  }
  std::sort(entries.begin(), entries.end());
  for (const fs::directory_entry& entry : entries) {
    if (entry.is_symlink(unused)) {
      links.push_back(entry.path().string());
    } else if (entry.is_directory(unused)) {
      if (outputs.empty() || !fs::equivalent(entry, outputs, unused))
        Walk(entry.path(), outputs, files, links);
    } else if (entry.is_regular_file(unused)) {
      files.push_back({entry.path().string(), "", true});
    }
  }
}

// The input's own path under the directory, with the extension changed: a relative
// path as it is below the current directory, any other by its whole absolute path, so
// that no output lies outside the directory.
std::string MirroredOutput(const std::string& directory, const std::string& input,
                           std::string_view extension) {
  fs::path absolute = fs::absolute(input).lexically_normal();
  fs::path relative = absolute.lexically_relative(fs::current_path());
  fs::path inside =
      !relative.empty() && *relative.begin() != ".." ? relative : absolute.relative_path();
  return (fs::path(directory) / inside).replace_extension(extension).string();
}

// The folders from DIR down to the output, made where missing. A link among them could
// lead the output anywhere, so it is refused; DIR itself is followed as given.
void MakeOutputFolders(const std::string& directory, const std::string& path) {
  fs::path folder = directory;
  std::error_code unused;
  fs::create_directories(folder, unused);
  fs::path inside = fs::path(path).parent_path().lexically_relative(directory);
  for (const fs::path& part : inside) {
    if (part == ".") continue;
    folder /= part;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 && ::mkdir(folder.c_str(), 0777) != 0 &&
        ::lstat(folder.c_str(), &st) != 0)
      return;  // the output fails as it cannot be created
    if (S_ISLNK(st.st_mode))
      Fail(BadInput,
           Shown(folder.string()) + ": is a link; outputs are not written through links under -d");
  }
}

}  // namespace

std::vector<BatchInput> BatchInputs(std::span<const std::string> inputs, const CommandLine& line,
                                    std::string_view command) {
  std::vector<BatchInput> files;
  std::vector<std::string> links;
  for (const std::string& input : inputs) {
    std::error_code error;
    if (line.Has("-r") && fs::is_directory(input, error))
      Walk(input, line.Value("-d"), files, links);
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
  if (Taken) {
    auto taken = Taken->find(path);
    if (taken != Taken->end() && taken->second != Input)
      Fail(BadInput, Shown(Input) + ": its output " + Shown(path) + " is that of " +
                         Shown(taken->second) + " too");
  }
  struct stat st {};
  if (Batch && !Force && ::lstat(path.c_str(), &st) == 0)
    Fail(BadInput, Shown(path) + ": exists already (--force replaces it)");
}

void FileJob::Write(const std::string& path, std::span<const std::uint8_t> bytes) const {
  RefuseInputAsOutput(Input, path);
  Claim(path);
  if (Batch) MakeOutputFolders(Directory, path);
  WriteOutput(path, bytes);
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
  std::map<std::string, std::string> taken;  // output -> the input it is for
  for (const BatchInput& input : inputs) {
    FileJob job{input.Path, "", true, line.Has("--force"), directory, &taken};
    if (!extension.empty() && input.Unwalked.empty())
      job.Output = MirroredOutput(directory, input.Path, extension);
    jobs.push_back(job);
  }
  // Every output is claimed before the work starts, so a clash does not depend on
  // which worker comes first; the first input keeps its output.
  for (const FileJob& job : jobs) taken.emplace(job.Output, job.Input);

  std::string name = "zylk3tool: " + std::string(command) + ": ";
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
  bool terminal = ErrorsGoToATerminal();
  std::size_t failed = 0, notSound = 0;
  auto clearProgress = [&] {
    if (terminal) std::fputs("\r\033[K", stderr);
  };
  RunInWorkers(
      jobs.size(), workers, one,
      [&](std::size_t i, WorkResult result) {
        if (result.Lost) result.Err = name + Shown(jobs[i].Input) + ": " + result.Err;
        clearProgress();
        std::fputs(result.Out.c_str(), stdout);
        std::fflush(stdout);
        std::fputs(result.Err.c_str(), stderr);
        if (result.Code == Salvaged) ++notSound;
        if (result.Code != 0 && result.Code != Salvaged) ++failed;
      },
      [&](std::size_t finished) {
        if (terminal)
          std::fprintf(stderr, "\r%s%zu/%zu files", name.c_str(), finished, jobs.size());
      });
  clearProgress();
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
