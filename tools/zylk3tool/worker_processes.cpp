#include "tools/zylk3tool/worker_processes.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/dos/write_fully.h"

namespace {

constexpr std::size_t NoPiece = SIZE_MAX;

// The workers running, for StopWorkers; a worker's own copy is emptied.
constexpr unsigned MostWorkers = 1024;
std::atomic<pid_t> Running[MostWorkers];

// What the workers share: the next piece no worker has taken, and each worker's run.
// A worker takes a run of pieces at a time, the pieces of one group (the outputs of one
// folder) together, so that workers are at places apart in the list: where several
// write into one folder, each waits on the others' writing there. One that has nothing
// left takes the back half of the longest run another has, so that all end together.
struct Shared {
  std::atomic<std::size_t> Next;
};

// A run of pieces [Next, End), in one word so that another worker can take a part of
// it at once.
struct Run {
  std::uint32_t Next, End;
};
std::uint64_t Packed(Run run) {
  return std::uint64_t{run.End} << 32 | run.Next;
}
Run Unpacked(std::uint64_t word) {
  return {static_cast<std::uint32_t>(word), static_cast<std::uint32_t>(word >> 32)};
}

struct Slot {
  std::atomic<std::size_t> At;      // the piece being done, or NoPiece
  std::atomic<std::uint64_t> Rest;  // the rest of the run: left to a new worker
};

Slot* SlotsOf(Shared* shared) {
  return reinterpret_cast<Slot*>(shared + 1);
}

// A run holds no more, so that a slow one holds up little of the results after it.
constexpr std::size_t LongestRun = 256;

// The pieces of a run: the rest of the worker's own, else a new one from the pieces no
// worker has taken, else the back half of the longest another has left.
class Runs {
 public:
  Runs(Shared* shared, unsigned workers, const std::vector<std::size_t>& groupEnds)
      : shared_(shared), slots_(SlotsOf(shared)), workers_(workers), groupEnds_(groupEnds) {}

  // The next piece for the worker of the slot, marked as the one it is at; NoPiece when
  // every piece is taken.
  std::size_t Take(unsigned self) {
    Slot& slot = slots_[self];
    for (;;) {
      std::uint64_t word = slot.Rest.load();
      Run run = Unpacked(word);
      if (run.Next < run.End) {
        slot.At = run.Next;
        if (slot.Rest.compare_exchange_weak(word, Packed({run.Next + 1, run.End}))) return run.Next;
        continue;  // another took the back of the run meanwhile
      }
      slot.At = NoPiece;
      if (!Fresh(slot) && !Steal(self)) return NoPiece;
    }
  }

  // Whether any piece is left to a new worker.
  bool Left() const {
    if (shared_->Next.load() < groupEnds_.size()) return true;
    for (unsigned w = 0; w < workers_; ++w)
      if (Run run = Unpacked(slots_[w].Rest.load()); run.Next < run.End) return true;
    return false;
  }

 private:
  bool Fresh(Slot& slot) {
    std::size_t first = shared_->Next.load(), end = 0;
    do {
      if (first >= groupEnds_.size()) return false;
      end = std::min(first + LongestRun, groupEnds_[first]);
    } while (!shared_->Next.compare_exchange_weak(first, end));
    slot.Rest = Packed({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end)});
    return true;
  }

  bool Steal(unsigned self) {
    for (;;) {
      unsigned victim = self;
      std::uint64_t word = 0;
      std::uint32_t longest = 1;  // a run of one is left to its worker
      for (unsigned w = 0; w < workers_; ++w) {
        std::uint64_t seen = slots_[w].Rest.load();
        Run run = Unpacked(seen);
        if (w != self && run.Next < run.End && run.End - run.Next > longest) {
          victim = w;
          word = seen;
          longest = run.End - run.Next;
        }
      }
      if (victim == self) return false;
      Run run = Unpacked(word);
      std::uint32_t middle = run.Next + longest / 2;
      if (slots_[victim].Rest.compare_exchange_strong(word, Packed({run.Next, middle}))) {
        slots_[self].Rest = Packed({middle, run.End});
        return true;
      }
    }
  }

  Shared* shared_;
  Slot* slots_;
  unsigned workers_;
  const std::vector<std::size_t>& groupEnds_;  // where the group of each piece ends
};

// A result as it goes through the pipe: index, code, the two lengths, then the texts.
// A settling is a record of its own, for every piece sent since the last: code 0, or
// 1 and why in the second text.
struct RecordHead {
  std::uint64_t Index;
  std::int64_t Code;
  std::uint64_t OutLength, ErrLength;
};
constexpr std::uint64_t Settling = UINT64_MAX;

// A worker settles what it has done this often, and once it has no more to do: often
// enough that the results and the progress line come on, seldom enough that a folder
// written into by many pieces is flushed once for all of them.
constexpr auto SettleEvery = std::chrono::milliseconds(100);
// After taking in what the workers sent, this process waits this long before it looks
// again: a worker's write then wakes nobody, and what several wrote meanwhile is taken
// in at once.
constexpr auto HandOffPause = std::chrono::milliseconds(1);

bool Send(int fd, std::uint64_t index, std::int64_t code, const std::string& out,
          const std::string& err) {
  RecordHead head{index, code, out.size(), err.size()};
  std::string record(reinterpret_cast<const char*>(&head), sizeof head);
  record += out;
  record += err;
  return WriteFully(fd,
                    std::span(reinterpret_cast<const std::uint8_t*>(record.data()), record.size()));
}

[[noreturn]] void BeWorker(Runs& runs, unsigned self, int fd, const WorkSteps& steps) {
  using Clock = std::chrono::steady_clock;
  bool unsettled = false;
  Clock::time_point since;
  auto settle = [&] {
    unsettled = false;
    std::string failure = steps.Settle ? steps.Settle() : "";
    return Send(fd, Settling, failure.empty() ? 0 : 1, "", failure);
  };
  for (std::size_t i; (i = runs.Take(self)) != NoPiece;) {
    WorkResult result = steps.Work(i);
    if (!unsettled) since = Clock::now();
    unsettled = true;
    if (!Send(fd, i, result.Code, result.Out, result.Err)) break;
    if (Clock::now() - since >= SettleEvery && !settle()) break;
  }
  if (unsettled) settle();
  std::fflush(nullptr);
  ::_exit(0);
}

// A piece whose outputs could not be made to last has failed, unless it failed already.
void FailUnsettled(WorkResult& result, const std::string& failure) {
  if (!failure.empty() && result.Code != 1) result = {1, result.Out, result.Err, failure};
}

struct Worker {
  pid_t Pid = -1;
  int Fd = -1;
  std::string Pending;  // bytes of a record not yet whole
  std::vector<std::pair<std::size_t, WorkResult>> Unsettled;
};

}  // namespace

void RunInWorkers(std::size_t count, unsigned workers, const WorkSteps& steps) {
  if (count == 0) return;
  if (workers < 1) workers = 1;
  if (workers > count) workers = static_cast<unsigned>(count);
  workers = std::min(workers, MostWorkers);
  std::size_t size = sizeof(Shared) + workers * sizeof(Slot);
  // Where the group of each piece ends.
  std::vector<std::size_t> groupEnds(count, count);
  if (steps.GroupOf)
    for (std::size_t i = count - 1; i > 0; --i)
      groupEnds[i - 1] = steps.GroupOf(i - 1) == steps.GroupOf(i) ? groupEnds[i] : i;
  // No memory to share, or more pieces than a run counts: one after the other here.
  void* mapping = count > UINT32_MAX ? MAP_FAILED
                                     : ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    for (std::size_t i = 0; i < count; ++i) {
      WorkResult result = steps.Work(i);
      FailUnsettled(result, steps.Settle ? steps.Settle() : "");
      steps.Done(i, result);
      steps.Finished(i + 1);
    }
    return;
  }
  auto* shared = new (mapping) Shared{};
  Slot* slots = SlotsOf(shared);
  for (unsigned w = 0; w < workers; ++w) new (&slots[w]) Slot{{NoPiece}, {0}};
  Runs runs(shared, workers, groupEnds);

  std::vector<Worker> pool(workers);
  auto start = [&](unsigned slot) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    std::fflush(nullptr);  // nothing buffered is written twice
    pid_t pid = ::fork();
    if (pid == 0) {
      for (std::atomic<pid_t>& other : Running) other = 0;
      ::close(fds[0]);
      for (const Worker& other : pool)
        if (other.Fd >= 0) ::close(other.Fd);
      BeWorker(runs, slot, fds[1], steps);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      return false;
    }
    pool[slot] = {pid, fds[0], {}, {}};
    Running[slot] = pid;
    return true;
  };
  std::map<std::size_t, WorkResult> waiting;  // finished, not yet handed to Done
  std::size_t handed = 0, finishedCount = 0;
  // A worker that ends just after sending a piece is heard of it twice: once is taken.
  std::vector<bool> heard(count);
  auto finish = [&](std::size_t i, WorkResult result) {
    if (heard[i]) return;
    heard[i] = true;
    waiting.emplace(i, std::move(result));
    for (auto it = waiting.find(handed); it != waiting.end(); it = waiting.find(handed)) {
      steps.Done(handed++, it->second);
      waiting.erase(it);
    }
    steps.Finished(++finishedCount);
  };
  auto settled = [&](Worker& worker, const std::string& failure) {
    for (auto& [i, result] : worker.Unsettled) {
      FailUnsettled(result, failure);
      finish(i, std::move(result));
    }
    worker.Unsettled.clear();
  };
  unsigned running = 0;
  for (unsigned w = 0; w < workers; ++w)
    if (start(w)) ++running;

  std::vector<char> buffer(64 * 1024);
  while (running > 0) {
    std::vector<pollfd> fds;
    std::vector<unsigned> at;  // the slot of each descriptor
    for (unsigned w = 0; w < workers; ++w)
      if (pool[w].Fd >= 0) {
        fds.push_back({pool[w].Fd, POLLIN, 0});
        at.push_back(w);
      }
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    bool taken = false;
    for (std::size_t k = 0; k < fds.size(); ++k) {
      if (fds[k].revents == 0) continue;
      Worker& worker = pool[at[k]];
      ssize_t n = ::read(worker.Fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        taken = true;
        worker.Pending.append(buffer.data(), static_cast<std::size_t>(n));
        std::size_t used = 0;
        RecordHead head;
        while (worker.Pending.size() - used >= sizeof head) {
          std::memcpy(&head, worker.Pending.data() + used, sizeof head);
          std::size_t whole = sizeof head + head.OutLength + head.ErrLength;
          if (worker.Pending.size() - used < whole) break;
          std::string_view record(worker.Pending.data() + used + sizeof head, whole - sizeof head);
          used += whole;
          std::string out(record.substr(0, head.OutLength)), err(record.substr(head.OutLength));
          if (head.Index == Settling)
            settled(worker, err);
          else
            worker.Unsettled.emplace_back(head.Index,
                                          WorkResult{static_cast<int>(head.Code), out, err});
        }
        worker.Pending.erase(0, used);
        continue;
      }
      // The worker has ended. What it renamed into place stays so, flushed or not; a piece
      // it was at is lost with it.
      settled(worker, "");
      ::close(worker.Fd);
      worker.Fd = -1;
      int status = 0;
      ::waitpid(worker.Pid, &status, 0);
      Running[at[k]] = 0;
      --running;
      Slot& slot = slots[at[k]];
      std::size_t lost = slot.At.exchange(NoPiece);
      if (lost != NoPiece) {
        std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                              : "exit code " + std::to_string(WEXITSTATUS(status));
        finish(lost, {1, "", "", "the worker doing it ended by " + how});
      }
      if (runs.Left() && start(at[k])) ++running;
    }
    if (taken) std::this_thread::sleep_for(HandOffPause);
  }
  // Pieces that no worker could be started for.
  for (std::size_t i = 0; i < count; ++i)
    if (!heard[i]) finish(i, {1, "", "", "no worker could be started"});
  ::munmap(mapping, size);
}

void StopWorkers(int signal) {
  for (std::atomic<pid_t>& worker : Running)
    if (pid_t pid = worker.exchange(0); pid > 0) {
      ::kill(pid, signal);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
}

unsigned ProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  int n = CPU_COUNT(&set);
  return n > 0 ? static_cast<unsigned>(n) : 1;
}

bool ErrorsGoToATerminal() {
  return ::isatty(STDERR_FILENO) != 0;
}
