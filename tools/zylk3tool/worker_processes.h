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
  // Why the piece failed outside its own work (the worker doing it ended first, its
  // outputs could not be made to last); the code is then 1.
  std::string Failure = {};
};

// The steps of a run: work and settle in the workers, done and finished in this process.
struct WorkSteps {
  std::function<WorkResult(std::size_t)> Work;
  // What makes the outputs of the pieces done since it was last called last (the new
  // names in their folders flushed): "", or why it could not, which fails each of those
  // pieces that had not failed. A piece's result is final only once it has settled.
  std::function<std::string()> Settle;
  // Every piece in the order of i, and how many have finished so far in any order.
  std::function<void(std::size_t, const WorkResult&)> Done;
  std::function<void(std::size_t)> Finished;
  // Which group the piece is of (the folder of its outputs), for pieces that are best
  // done side by side by one worker: none, when they are not.
  std::function<std::size_t(std::size_t)> GroupOf = {};
};

// Runs Work(i) for every i below `count` on up to `workers` processes, each taking the
// next run of pieces when it is free. A worker that dies ends its piece with code 1 and
// says how; another takes its place.
void RunInWorkers(std::size_t count, unsigned workers, const WorkSteps& steps);

// Ends the workers of a RunInWorkers that is under way with the signal, and waits
// until they have ended: for a run told to end. Safe in a signal handler.
void StopWorkers(int signal);

// The processors this process may run on.
unsigned ProcessorCount();

// Whether standard error is a terminal, where a progress line may be redrawn.
bool ErrorsGoToATerminal();
