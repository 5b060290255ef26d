// How long a key takes to reach the screen, seen from outside as a user sees it: an X
// client sends the key (XTest) and watches the window change (XDamage), on an Xvfb of
// its own at 1920x1080. xterm echoing a character through cat is the yardstick, its
// keys and the case's taken in turn in Rounds rounds: "x_xterm" is the case's median
// over xterm's, "p99_x_xterm" its 99th percentile over xterm's.
//
// WindowReady is the start: from the program started to its window shown, drawn and
// then left unchanged for ReadyQuietMs, when it waits for a key; zylk3 (its title
// screen) and `xterm -e cat` in turn, Rounds times each, with the peak memory of each
// process (its VmHWM) then.
//
// A sample is the time from the key press sent to the last change of the window that
// the key brings (the window then stays unchanged for QuietMs). Keys that only set the
// next sample up (Home, Backspace, the PgDn to the bottom row) are sent and waited for
// the same way but not counted. Run from the build directory, beside zylk3.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int Samples = 200;
constexpr auto QuietMs = 15ms;
constexpr int Rounds = 20;
constexpr auto ReadyQuietMs = 100ms;

// A child process with its own environment additions, its output to /dev/null.
pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
            int keepFd = -1) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
  execvp(args[0], args.data());
  _exit(127);
}

void Stop(pid_t pid, int signal = SIGKILL) {
  if (pid <= 0) return;
  kill(pid, signal);
  waitpid(pid, nullptr, 0);
}

// Xvfb on the display ZYLK3_BENCH_DISPLAY names (":22"), or else on one it finds free;
// it tells which on a pipe once it is ready.
pid_t StartXvfb(std::string& display) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  std::vector<std::string> argv = {"Xvfb"};
  if (const char* chosen = getenv("ZYLK3_BENCH_DISPLAY")) argv.emplace_back(chosen);
  argv.insert(argv.end(), {"-displayfd", std::to_string(fds[1]), "-noreset", "-nolisten", "tcp",
                           "-screen", "0", "1920x1080x24"});
  pid_t pid = Start(argv, {}, fds[1]);
  close(fds[1]);
  pollfd p{fds[0], POLLIN, 0};
  char text[16] = {};
  if (poll(&p, 1, 10000) == 1 && read(fds[0], text, sizeof text - 1) > 0)
    display = ":" + std::string(text, std::strcspn(text, "\n"));
  close(fds[0]);
  if (display.size() < 2) {
    Stop(pid);
    return -1;
  }
  return pid;
}

struct Stats {
  double Min = 0, Median = 0, P99 = 0;
};

Stats Summary(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1,
                       static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
  };
  return {ms.front(), at(0.5), at(0.99)};
}

class Probe {
 public:
  bool Open(const std::string& display) {
    dpy_ = XOpenDisplay(display.c_str());
    if (!dpy_) return false;
    int event, error, major, minor;
    if (!XTestQueryExtension(dpy_, &event, &error, &major, &minor) ||
        !XDamageQueryExtension(dpy_, &damageEvent_, &error))
      return false;
    pidAtom_ = XInternAtom(dpy_, "_NET_WM_PID", False);
    // The windows watched go away with their programs, and their damage with them.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return true;
  }

  // The milliseconds from `start` until the window of process `pid` is shown and drawn
  // and then stays unchanged for ReadyQuietMs; negative when none showed in 10 s. Every
  // window made meanwhile is watched from its making, before anything is drawn in it.
  double Ready(pid_t pid, Clock::time_point start) {
    Window root = DefaultRootWindow(dpy_);
    XSelectInput(dpy_, root, SubstructureNotifyMask);
    XSync(dpy_, False);
    std::vector<Damage> made;
    std::optional<Clock::time_point> last;
    bool shown = false;
    auto deadline = start + 10s;
    for (;;) {
      while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type == CreateNotify) {
          made.push_back(XDamageCreate(dpy_, e.xcreatewindow.window, XDamageReportRawRectangles));
          XSelectInput(dpy_, e.xcreatewindow.window, SubstructureNotifyMask);
        } else if (e.type == MapNotify && !shown && PidOf(e.xmap.window) == pid) {
          shown = true;
          last = Clock::now();
        } else if (e.type == damageEvent_ + XDamageNotify && shown) {
          last = Clock::now();
        }
      }
      auto now = Clock::now();
      if (shown && now - *last >= ReadyQuietMs) break;
      if (now >= deadline) break;
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&p, 1, 5);
    }
    XSelectInput(dpy_, root, NoEventMask);
    for (Damage d : made) XDamageDestroy(dpy_, d);
    XSync(dpy_, False);
    if (!shown) return -1;
    return std::chrono::duration<double, std::milli>(*last - start).count();
  }
  void Close() {
    if (dpy_) XCloseDisplay(dpy_);
    dpy_ = nullptr;
  }

  // The mapped top-level window of process `pid`, waited for up to 10 s.
  bool Watch(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
      if (Window w = FindWindow(pid)) {
        for (Damage d : damages_) XDamageDestroy(dpy_, d);
        damages_.clear();
        WatchTree(w);
        XSetInputFocus(dpy_, w, RevertToPointerRoot, CurrentTime);
        XSync(dpy_, False);
        Settle();
        return true;
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  // The key pressed and let go; the milliseconds until the window was done changing,
  // or a negative number when it did not change at all.
  double Key(KeySym sym, bool shift = false) {
    KeyCode code = XKeysymToKeycode(dpy_, sym), shiftCode = XKeysymToKeycode(dpy_, XK_Shift_L);
    Settle();
    if (shift) XTestFakeKeyEvent(dpy_, shiftCode, True, CurrentTime);
    auto start = Clock::now();
    XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    XFlush(dpy_);
    auto last = WaitForChanges(1000ms);
    XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(dpy_, shiftCode, False, CurrentTime);
    XFlush(dpy_);
    if (!last) return -1;
    return std::chrono::duration<double, std::milli>(*last - start).count();
  }

 private:
  pid_t PidOf(Window w) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    if (XGetWindowProperty(dpy_, w, pidAtom_, 0, 1, False, AnyPropertyType, &type, &format, &items,
                           &after, &data) == Success &&
        data && items == 1)
      pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
  }

  Window FindWindow(pid_t pid) {
    Window root = DefaultRootWindow(dpy_), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(dpy_, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(dpy_, children[i], &a) || a.map_state != IsViewable) continue;
      if (PidOf(children[i]) == pid) found = children[i];
    }
    if (children) XFree(children);
    return found;
  }

  // Every window of the program's, since some draw into a child window.
  void WatchTree(Window w) {
    damages_.push_back(XDamageCreate(dpy_, w, XDamageReportRawRectangles));
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(dpy_, w, &root, &parent, &children, &count))
      for (unsigned i = 0; i < count; ++i) WatchTree(children[i]);
    if (children) XFree(children);
  }

  // The time of the last change, once none came for QuietMs; none when nothing changed
  // within `first`.
  std::optional<Clock::time_point> WaitForChanges(std::chrono::milliseconds first) {
    std::optional<Clock::time_point> last;
    auto deadline = Clock::now() + first;
    for (;;) {
      while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type == damageEvent_ + XDamageNotify) last = Clock::now();
      }
      auto now = Clock::now();
      if (last) deadline = *last + QuietMs;
      if (now >= deadline) return last;
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&p, 1,
           static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
    }
  }

  void Settle() { WaitForChanges(QuietMs); }

  Display* dpy_ = nullptr;
  int damageEvent_ = 0;
  Atom pidAtom_ = 0;
  std::vector<Damage> damages_;
};

struct Session {
  std::string Display;
  pid_t Xvfb = -1, Xterm = -1;
  Probe X;
  std::string Failure;
} session;

// The figures of the samples `ms`, and beside those of xterm's taken in the same rounds.
void Report(benchmark::State& state, const std::vector<double>& ms,
            const std::vector<double>& xterm = {}) {
  Stats s = Summary(ms);
  state.SetIterationTime(s.Median / 1e3);
  state.counters["min_ms"] = s.Min;
  state.counters["median_ms"] = s.Median;
  state.counters["p99_ms"] = s.P99;
  if (xterm.empty()) return;
  Stats x = Summary(xterm);
  state.counters["x_xterm"] = s.Median / x.Median;
  state.counters["xterm_p99_ms"] = x.P99;
  state.counters["p99_x_xterm"] = s.P99 / x.P99;
}

// The measure of sample i: its milliseconds, or a negative number when the window did
// not change.
using Case = std::function<double(int)>;

// Samples keys `from` to `to`, each measured by `measured`.
bool Measure(benchmark::State& state, const Case& measured, std::vector<double>& ms, int from = 0,
             int to = Samples) {
  for (int i = from; i < to; ++i) {
    double t = measured(i);
    if (t < 0) {
      state.SkipWithError("the window did not change after a key");
      return false;
    }
    ms.push_back(t);
  }
  return true;
}

// Every case is one run of its Samples keys, timed by hand.
void SampledOnce(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// A letter echoed by xterm through cat, a new line every 40.
double XtermKey(int i) {
  if (i % 40 == 39) session.X.Key(XK_Return);
  return session.X.Key(XK_a + static_cast<KeySym>(i % 26));
}

void XtermEcho(benchmark::State& state) {
  if (!session.Failure.empty()) return state.SkipWithError(session.Failure.c_str());
  for (auto _ : state) {
    if (!session.X.Watch(session.Xterm)) return state.SkipWithError("xterm showed no window");
    std::vector<double> ms;
    if (Measure(state, XtermKey, ms)) Report(state, ms);
  }
}
BENCHMARK(XtermEcho)->Apply(SampledOnce);

// zylk3 in a window, with the key script `setup` typed before the keys measured.
struct Zylk {
  pid_t Pid = -1;
  std::filesystem::path Ready;
  bool Start(bool lines32, const std::string& setup) {
    Ready = std::filesystem::temp_directory_path() /
            ("zylk3-latency-" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(Ready);
    std::string cwd = std::filesystem::current_path();
    Pid = ::Start({cwd + "/zylk3"}, {"DISPLAY=" + session.Display, "ZYLK3_VIDEO=window",
                                     "ZYLK3_ADAPTER=vga", "ZYLK3_PRINTER=/dev/null",
                                     std::string("ZYLK3_KEYS=") + (lines32 ? "Y" : "N") +
                                         "{Enter}" + setup + "{Snapshot:" + Ready.string() + "}"});
    for (int i = 0; i < 1000 && !std::filesystem::exists(Ready); ++i)
      std::this_thread::sleep_for(10ms);
    return std::filesystem::exists(Ready) && session.X.Watch(Pid);
  }
  ~Zylk() {
    Stop(Pid);
    std::filesystem::remove(Ready);
  }
};

// `lines` lines of 49 letters and digits, the cursor back on line 1.
std::string FullLines(int lines) {
  static const std::string chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string keys;
  for (int n = 0; n < lines; ++n) {
    if (n > 0) keys += "{Enter}";
    for (int c = 0; c < 49; ++c) keys += chars[static_cast<std::size_t>(n * 7 + c) % chars.size()];
  }
  for (int p = 0; p < lines / 16 + 1; ++p) keys += "{PgUp}";
  return keys;
}

// The case's keys and xterm's in turn, Rounds rounds of a share of the Samples each, so
// that both meet the same load of the machine.
void Run(benchmark::State& state, bool lines32, const std::string& setup, const Case& key) {
  if (!session.Failure.empty()) return state.SkipWithError(session.Failure.c_str());
  constexpr int Share = Samples / Rounds;
  for (auto _ : state) {
    Zylk zylk;
    if (!zylk.Start(lines32, setup)) return state.SkipWithError("zylk3 showed no window");
    std::vector<double> ms, xterm;
    for (int round = 0; round < Rounds; ++round) {
      int from = round * Share;
      if (!session.X.Watch(session.Xterm)) return state.SkipWithError("xterm showed no window");
      if (!Measure(state, XtermKey, xterm, from, from + Share)) return;
      if (!session.X.Watch(zylk.Pid)) return state.SkipWithError("zylk3's window went");
      if (!Measure(state, key, ms, from, from + Share)) return;
    }
    Report(state, ms, xterm);
  }
}

// Overwriting a page of full lines along line 1, back to its start every 48 keys.
void TypedKeyOverwrite(benchmark::State& state, bool lines32) {
  Run(state, lines32, FullLines(64), [](int i) {
    if (i % 48 == 47) session.X.Key(XK_Home);
    return session.X.Key(XK_a + static_cast<KeySym>(i % 26));
  });
}

// Insert mode at column 1 of a line of 48: the key and the line after it are drawn; a
// Backspace (not counted) takes the key back.
void TypedKeyInsert(benchmark::State& state, bool lines32) {
  Run(state, lines32, FullLines(64) + "{End}{Del}{Home}{Ins}", [](int i) {
    if (i > 0) session.X.Key(XK_BackSpace);
    return session.X.Key(XK_a + static_cast<KeySym>(i % 26));
  });
}

// Enter from line 1 of a document of full lines down: each opens an empty line below
// the cursor and draws the rows below again; on the bottom row the page scrolls.
void EnterKey(benchmark::State& state, bool lines32) {
  Run(state, lines32, FullLines(64), [](int) { return session.X.Key(XK_Return); });
}

// PgDn on the bottom row of a 300-line document of full lines: the next page. Between
// samples, PgDn takes the cursor to the bottom row again; before the page would run out
// PgUps go back to the top. None of those is counted.
void PgDnKey(benchmark::State& state, bool lines32) {
  const int page = lines32 ? 32 : 16;
  Run(state, lines32, FullLines(300) + "{PgDn}", [page, top = 1](int) mutable {
    if (top + 2 * page > 300) {
      session.X.Key(XK_Prior);  // to the top row
      for (; top > 1; top -= page) session.X.Key(XK_Prior);
      session.X.Key(XK_Next);
    }
    double t = session.X.Key(XK_Next);
    top += page;
    session.X.Key(XK_Next);
    return t;
  });
}

// The peak resident memory of the process so far, in MiB.
double PeakMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
  return -1;
}

double Median(std::vector<double> v) {
  std::ranges::nth_element(v, v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2));
  return v[v.size() / 2];
}

// zylk3 from its start to its title screen waiting for a key (the question on the
// terminal answered by the end of its input), and xterm to its window, in turn.
void WindowReady(benchmark::State& state) {
  if (!session.Failure.empty()) return state.SkipWithError(session.Failure.c_str());
  std::string cwd = std::filesystem::current_path();
  const std::vector<std::string> programs[2] = {{cwd + "/zylk3"}, {"xterm", "-e", "cat"}};
  std::vector<double> ms[2], mib[2], ratios;
  for (auto _ : state) {
    double round[2];
    for (int k = 0; k < 2; ++k) {
      int which = (k + static_cast<int>(ratios.size())) % 2;
      auto start = Clock::now();
      pid_t pid = Start(programs[which], {"DISPLAY=" + session.Display, "ZYLK3_VIDEO=window",
                                          "ZYLK3_ADAPTER=vga", "ZYLK3_PRINTER=/dev/null"});
      round[which] = session.X.Ready(pid, start);
      mib[which].push_back(PeakMiB(pid));
      Stop(pid);
      if (round[which] < 0) return state.SkipWithError("a window did not show");
      ms[which].push_back(round[which]);
    }
    ratios.push_back(round[0] / round[1]);
    state.SetIterationTime(round[0] / 1e3);
  }
  state.counters["zylk3_ms"] = Median(ms[0]);
  state.counters["xterm_ms"] = Median(ms[1]);
  state.counters["x_xterm"] = Median(ratios);
  state.counters["zylk3_peak_MiB"] = Median(mib[0]);
  state.counters["xterm_peak_MiB"] = Median(mib[1]);
}
BENCHMARK(WindowReady)->Iterations(Rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

#define LATENCY_BENCHMARK(fn)                                 \
  BENCHMARK_CAPTURE(fn, 16_lines, false)->Apply(SampledOnce); \
  BENCHMARK_CAPTURE(fn, 32_lines, true)->Apply(SampledOnce)
LATENCY_BENCHMARK(TypedKeyOverwrite);
LATENCY_BENCHMARK(TypedKeyInsert);
LATENCY_BENCHMARK(EnterKey);
LATENCY_BENCHMARK(PgDnKey);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  session.Xvfb = StartXvfb(session.Display);
  if (session.Xvfb < 0)
    session.Failure = "Xvfb did not start (apt-get install xvfb)";
  else if (!session.X.Open(session.Display))
    session.Failure = "no XTest or XDamage on the X server";
  else if ((session.Xterm = Start({"xterm", "-e", "cat"}, {"DISPLAY=" + session.Display})) < 0)
    session.Failure = "cannot start xterm";
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  session.X.Close();
  Stop(session.Xterm);
  Stop(session.Xvfb, SIGTERM);  // to take its socket away
  return 0;
}
