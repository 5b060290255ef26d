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
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/dos/write_fully.h"

namespace {

constexpr std::size_t NoPiece = SIZE_MAX;

// The workers running, for StopWorkers; a worker's own copy is emptied.
constexpr unsigned MostWorkers = 1024;
std::atomic<pid_t> Running[MostWorkers];

// What the workers share: the next piece to take, and each worker's run of pieces.
// A worker takes its pieces a run at a time, so that workers are at places apart in
// the list (files of different directories, which the system writes side by side
// better than files of one).
struct Shared {
  std::atomic<std::size_t> Next;
};
struct Slot {
  std::atomic<std::size_t> At;         // the piece being done, or NoPiece
  std::atomic<std::size_t> Next, End;  // the rest of the run: left to a new worker
};

Slot* SlotsOf(Shared* shared) {
  return reinterpret_cast<Slot*>(shared + 1);
}

// A result as it goes through the pipe: index, code, the two lengths, then the texts.
struct RecordHead {
  std::uint64_t Index;
  std::int64_t Code;
  std::uint64_t OutLength, ErrLength;
};

[[noreturn]] void BeWorker(Shared* shared, Slot& slot, std::size_t count, std::size_t run, int fd,
                           const std::function<WorkResult(std::size_t)>& work) {
  for (;;) {
    std::size_t i = slot.Next;
    if (i >= slot.End) {
      std::size_t first = shared->Next.fetch_add(run);
      if (first >= count) break;
      slot.Next = first;
      slot.End = std::min(first + run, count);
      continue;
    }
    slot.At = i;
    slot.Next = i + 1;
    WorkResult result = work(i);
    RecordHead head{i, result.Code, result.Out.size(), result.Err.size()};
    std::string record(reinterpret_cast<const char*>(&head), sizeof head);
    record += result.Out;
    record += result.Err;
    if (!WriteFully(fd,
                    std::span(reinterpret_cast<const std::uint8_t*>(record.data()), record.size())))
      break;
    slot.At = NoPiece;
  }
  std::fflush(nullptr);
  ::_exit(0);
}

struct Worker {
  pid_t Pid = -1;
  int Fd = -1;
  std::string Pending;  // bytes of a record not yet whole
};

}  // namespace

void RunInWorkers(std::size_t count, unsigned workers,
                  const std::function<WorkResult(std::size_t)>& work,
                  const std::function<void(std::size_t, const WorkResult&)>& done,
                  const std::function<void(std::size_t)>& finished) {
  if (count == 0) return;
  if (workers < 1) workers = 1;
  if (workers > count) workers = static_cast<unsigned>(count);
  workers = std::min(workers, MostWorkers);
  std::size_t size = sizeof(Shared) + workers * sizeof(Slot);
  // Runs short enough that every worker has several, and a slow one holds up little.
  std::size_t run = std::clamp<std::size_t>(count / (workers * 8), 1, 32);
  void* mapping = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    // No memory to share: the pieces one after the other in this process.
    for (std::size_t i = 0; i < count; ++i) {
      done(i, work(i));
      finished(i + 1);
    }
    return;
  }
  auto* shared = new (mapping) Shared{};
  Slot* slots = SlotsOf(shared);
  for (unsigned w = 0; w < workers; ++w) new (&slots[w]) Slot{{NoPiece}, {0}, {0}};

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
      BeWorker(shared, slots[slot], count, run, fds[1], work);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      return false;
    }
    pool[slot] = {pid, fds[0], {}};
    Running[slot] = pid;
    return true;
  };
  std::map<std::size_t, WorkResult> waiting;  // finished, not yet handed to `done`
  std::size_t handed = 0, finishedCount = 0;
  auto finish = [&](std::size_t i, WorkResult result) {
    waiting.emplace(i, std::move(result));
    for (auto it = waiting.find(handed); it != waiting.end(); it = waiting.find(handed)) {
      done(handed++, it->second);
      waiting.erase(it);
    }
    finished(++finishedCount);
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
    for (std::size_t k = 0; k < fds.size(); ++k) {
      if (fds[k].revents == 0) continue;
      Worker& worker = pool[at[k]];
      ssize_t n = ::read(worker.Fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        worker.Pending.append(buffer.data(), static_cast<std::size_t>(n));
        RecordHead head;
        while (worker.Pending.size() >= sizeof head) {
          std::memcpy(&head, worker.Pending.data(), sizeof head);
          std::size_t whole = sizeof head + head.OutLength + head.ErrLength;
          if (worker.Pending.size() < whole) break;
          WorkResult result{static_cast<int>(head.Code),
                            worker.Pending.substr(sizeof head, head.OutLength),
                            worker.Pending.substr(sizeof head + head.OutLength, head.ErrLength)};
          worker.Pending.erase(0, whole);
          finish(head.Index, std::move(result));
        }
        continue;
      }
      // The worker has ended; a piece it was at is lost with it.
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
        finish(lost, {1, "", "the worker doing it ended by " + how + "\n", true});
      }
      if ((slot.Next < slot.End || shared->Next.load() < count) && start(at[k])) ++running;
    }
  }
  // Pieces that no worker could be started for.
  for (std::size_t i = 0; i < count; ++i)
    if (i >= handed && !waiting.count(i)) finish(i, {1, "", "no worker could be started\n", true});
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
