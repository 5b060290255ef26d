// Work spread over worker processes forked from this one: nothing is shared between
// them but the list of work, so each piece may use the program's state, the screen
// and the process's settings as a single run does, and one that crashes takes only
// its own piece with it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// What a piece of work gives back: its exit code and the text it has to say.
struct WorkResult {
  int Code = 0;
  std::string Out, Err;
  bool Lost = false;  // the worker doing it ended first; Err says how
};

// Runs work(i) for every i below `count` on up to `workers` processes, each taking the
// next run of pieces when it is free. `done` hears of every piece in the order of i, and
// `finished` of how many have finished so far in any order, both in this process. A
// worker that dies ends its piece with code 1 and says how; another takes its place.
void RunInWorkers(std::size_t count, unsigned workers,
                  const std::function<WorkResult(std::size_t)>& work,
                  const std::function<void(std::size_t, const WorkResult&)>& done,
                  const std::function<void(std::size_t)>& finished);

// Ends the workers of a RunInWorkers that is under way with the signal, and waits
// until they have ended: for a run told to end. Safe in a signal handler.
void StopWorkers(int signal);

// The processors this process may run on.
unsigned ProcessorCount();

// Whether standard error is a terminal, where a progress line may be redrawn.
bool ErrorsGoToATerminal();
