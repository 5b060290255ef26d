/*
 * Runs a program as a child process in a controlled environment, watches it from outside and
 * collects what it left behind. StartProgram spawns the child with its output going to files in a
 * scratch folder, and FinishProgram reaps it and reads those files back. Between the two, a test
 * may send signals or use the checks that poll the child's entries under /proc. Each started
 * program is to be finished once, since reaping gives its process id back to the system. The
 * picture functions turn PNG bytes into pixels that tests can compare.
 */
#include "e2e/run_program.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

extern char** environ;

std::string BuildDir() {
  return ZYLK3_BUILD_DIR;
}

std::string ProgramPath() {
  return ZYLK3_BINARY;
}

std::string FixtureDir() {
  return ZYLK3_FIXTURE_DIR;
}

::testing::AssertionResult LinkAs(unsigned user, const std::string& target,
                                  const std::string& link) {
  std::string id = std::to_string(user);
  // Switching to another user id needs privilege, so this succeeds only where the test process may
  // do that; otherwise the failure carries the command's own error text.
  RunResult made = RunProgram({.Program = "/usr/bin/setpriv",
                               .Args = {"--reuid=" + id, "--regid=" + id, "--clear-groups",
                                        "/bin/ln", "-s", target, link}});
  if (made.ExitCode == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no link " << link << ": " << made.Stderr;
}

namespace {

// The scratch folders go when the test program that made them ends, not at the end of
// each test: a program a test started may still hold one open. A child forked by a test
// that ends through exit() must not take its parent's folders with it.
struct Scratches {
  // Taken when the list is first used, so the process that asks for the first scratch folder is
  // the one that removes them.
  pid_t Owner = getpid();
  std::vector<std::string> Dirs;
  ~Scratches() {
    if (getpid() != Owner) return;
    for (const std::string& dir : Dirs) {
      // The overload with an error code reports a failed removal instead of throwing, which would
      // end the process from inside a destructor.
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  }
};

Scratches& AllScratches() {
  static Scratches scratches;
  return scratches;
}

}  // namespace

std::string ScratchDir() {
  std::string dir = "/tmp/zylk3-test-XXXXXX";
  // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
  // the real name.
  if (!mkdtemp(dir.data())) throw std::runtime_error("no scratch directory");
  AllScratches().Dirs.push_back(dir);
  return dir;
}

// A file that cannot be opened reads as an empty string, just like an empty file; the polling code
// relies on this while a file is not there yet.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

RunningProgram StartProgram(const RunOptions& options) {
  RunningProgram running;
  // The output goes to files in a folder of its own: the child cannot block on a full pipe, and
  // its working directory gains no extra files.
  std::string scratch = ScratchDir();
  running.StdoutPath = scratch + "/stdout";
  running.StderrPath = scratch + "/stderr";
  const std::string& out = running.StdoutPath;
  const std::string& err = running.StderrPath;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // A variable that the options set is theirs alone: a second entry of the same name
    // would leave it to each program which of the two it sees.
    bool replaced = options.Env.count(entry.substr(0, entry.find('='))) != 0;
    // Inherited settings of the program and the display are dropped even when the options do not
    // name them, so the outcome does not hang on the caller's shell.
    if (entry.rfind("ZYLK3_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 && !replaced)
      env.push_back(entry);
  }
  for (const auto& [name, value] : options.Env) env.push_back(name + "=" + value);
  // These pointers reach into the strings of env, which must not grow or change from here until
  // the spawn.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = options.Program.empty() ? ProgramPath() : options.Program;
  std::vector<std::string> args{program};
  args.insert(args.end(), options.Args.begin(), options.Args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string dir = options.Directory.empty() ? BuildDir() : options.Directory;
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // Every signal as a shell hands it on, whatever this test process did with it before
  // (the keyboard's start ignores SIGPIPE here, which a pipeline's `head` would inherit).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Without these flags the spawn ignores both signal sets prepared above.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  // posix_spawn returns an error number, not -1, on failure. The id -1 then tells FinishProgram
  // that there is nothing to wait for.
  if (posix_spawn(&running.Pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) !=
      0)
    running.Pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return running;
}

RunResult FinishProgram(const RunningProgram& running) {
  RunResult result;
  if (running.Pid > 0) {
    int status = 0;
    waitpid(running.Pid, &status, 0);
    // A death by signal is folded into the shell's form: SIGKILL, 9, gives 137. A program that
    // itself exits with 143 therefore looks the same as one killed by SIGTERM, 15.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.Stdout = ReadFile(running.StdoutPath);
  result.Stderr = ReadFile(running.StderrPath);
  return result;
}

RunResult FinishProgram(const RunningProgram& running, std::chrono::milliseconds limit) {
  auto ended = [&] {
    siginfo_t info{};
    // WNOWAIT leaves the ended child unreaped, so the final waitpid still gets its status and the
    // id cannot pass to another process before the kill below. With WNOHANG, si_pid stays 0 while
    // the child runs.
    return waitid(P_PID, static_cast<id_t>(running.Pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
  };
  auto end = std::chrono::steady_clock::now() + limit;
  while (running.Pid > 0 && !ended() && std::chrono::steady_clock::now() < end) usleep(10000);
  if (running.Pid > 0 && !ended()) kill(running.Pid, SIGKILL);
  return FinishProgram(running);
}

namespace {

// Looks at the running program every 5 ms until `done` says so, for ten seconds at most.
template <typename Done>
bool WatchUntil(const RunningProgram& running, const char* file, Done done) {
  for (int i = 0; i < 2000; ++i) {
    if (done(ReadFile("/proc/" + std::to_string(running.Pid) + "/" + file))) return true;
    usleep(5000);
  }
  return false;
}

}  // namespace

::testing::AssertionResult Waiting(const RunningProgram& running) {
  std::string now;
  bool waiting = WatchUntil(running, "syscall", [&](const std::string& call) {
    now = call;
    // The file starts with the number of the system call the process is blocked in. The space
    // after each number keeps "1 " from matching "16 ...". These numbers depend on the processor
    // architecture.
    return call.starts_with("1 ") || call.starts_with("7 ") || call.starts_with("257 ");
  });
  if (waiting) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "never waiting: " << now;
}

::testing::AssertionResult HasRead(const RunningProgram& running, long long bytes) {
  long long read = 0;
  bool done = WatchUntil(running, "io", [&](const std::string& io) {
    std::size_t at = io.find("rchar: ");
    // The count follows the 7 characters of "rchar: ". It covers all bytes the process got from
    // read calls, not those of one file alone.
    read = at == std::string::npos ? 0 : std::stoll(io.substr(at + 7));
    return read >= bytes;
  });
  if (done) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "read only " << read << " bytes";
}

namespace {

long long BytesRead(const RunningProgram& running) {
  std::string io = ReadFile("/proc/" + std::to_string(running.Pid) + "/io");
  std::size_t at = io.find("rchar: ");
  // The -1 means no count could be found, and ends the loop in StoppedWhileReading at once instead
  // of after ten seconds.
  return at == std::string::npos ? -1 : std::stoll(io.substr(at + 7));
}

}  // namespace

::testing::AssertionResult StoppedWhileReading(const RunningProgram& running, long long from,
                                               long long to) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  long long read = 0;
  // Polls without sleeping, because a pause could let the child read past the upper bound. Both
  // bounds are exclusive: with 1 MiB as the lower one, 1048576 keeps polling and 1048577 stops the
  // child.
  while ((read = BytesRead(running)) <= from && read >= 0 &&
         std::chrono::steady_clock::now() < end) {
  }
  if (read <= from) return ::testing::AssertionFailure() << "read only " << read << " bytes";
  kill(running.Pid, SIGSTOP);
  // Stopped, it reads nothing more: the count is where it stopped.
  siginfo_t info{};
  // kill returns before the stop has surely taken effect, so the count is read again only after
  // the stop is reported. The child stays stopped, and the caller must send SIGCONT before a
  // signal such as SIGTERM can act.
  waitid(P_PID, static_cast<id_t>(running.Pid), &info, WSTOPPED | WNOWAIT);
  read = BytesRead(running);
  if (read < to) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "had read all " << read << " bytes when stopped";
}

RunResult RunProgram(const RunOptions& options) {
  return FinishProgram(StartProgram(options));
}

Picture ReadPng(const std::string& path) {
  return DecodePng(ReadFile(path));
}

Picture DecodePng(const std::string& png) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Bytes that are no PNG, such as the empty string of a missing file, give a default Picture
  // rather than an error.
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return picture;
  // Set between the two read calls, this makes libpng convert whatever the file holds to three
  // bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
  picture.Width = static_cast<int>(image.width);
  picture.Height = static_cast<int>(image.height);
  // Packs each triple with red highest: 0x12, 0x34, 0x56 becomes 0x123456. Pixels follow row by
  // row from the top left.
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    picture.Pixels.push_back(
        static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
  return picture;
}
