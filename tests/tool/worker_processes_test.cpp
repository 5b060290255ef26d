/*
 * Checks that RunInWorkers spreads numbered pieces of work over several processes and still
 * reports them in order, even when a worker dies or its settling fails. RunAll makes the call and
 * gathers in a Heard what the callbacks receive in the calling process. Memory written in a worker
 * does not reach the test, so whatever a piece wants to tell, such as its process id, travels back
 * inside its WorkResult.
 */
#include "tools/zylk3tool/worker_processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Heard {
  std::vector<std::size_t> Order;
  std::vector<WorkResult> Results;
  std::size_t LastFinished = 0;
  std::set<std::string> Pids;
};

// The callbacks write to the local heard by reference, which works because they run in this
// process before RunInWorkers returns.
Heard RunAll(std::size_t count, unsigned workers,
             const std::function<WorkResult(std::size_t)>& work,
             const std::function<std::string()>& settle = {}) {
  Heard heard;
  RunInWorkers(count, workers,
               {work, settle,
                [&](std::size_t i, const WorkResult& result) {
                  heard.Order.push_back(i);
                  heard.Results.push_back(result);
                  heard.Pids.insert(result.Err);
                },
                [&](std::size_t finished) {
                  // The count must climb 1, 2, 3 with no step skipped or repeated, so LastFinished
                  // ends at the number of pieces.
                  EXPECT_EQ(finished, heard.LastFinished + 1);
                  heard.LastFinished = finished;
                }});
  return heard;
}

TEST(WorkerProcesses, HandsOnEveryResultInOrderFromSeveralProcesses) {
  Heard heard = RunAll(40, 4, [](std::size_t i) {
    // The later pieces are quicker, so they finish out of order.
    ::usleep(static_cast<useconds_t>((40 - i) * 200));
    // Code, Out and Err all vary with the piece or process, so a result handed on under the wrong
    // index shows up; piece 0 also covers an empty Out.
    return WorkResult{static_cast<int>(i % 3), std::string(i, 'x'), std::to_string(::getpid())};
  });
  ASSERT_EQ(heard.Order.size(), 40u);
  for (std::size_t i = 0; i < 40; ++i) {
    EXPECT_EQ(heard.Order[i], i);
    EXPECT_EQ(heard.Results[i].Code, static_cast<int>(i % 3));
    EXPECT_EQ(heard.Results[i].Out, std::string(i, 'x'));
  }
  EXPECT_EQ(heard.LastFinished, 40u);
  EXPECT_GT(heard.Pids.size(), 1u);
  EXPECT_EQ(heard.Pids.count(std::to_string(::getpid())), 0u) << "the work is not done here";
}

TEST(WorkerProcesses, AWorkerThatDiesTakesOnlyItsOwnPiece) {
  // The worker at pieces 4 and 7 dies twice in its run,
  // and those after them in the run are done all the same.
  Heard heard = RunAll(200, 2, [](std::size_t i) {
    if (i == 4) ::kill(::getpid(), SIGKILL);
    // The exit code equals the number of SIGKILL on purpose of contrast: the two failure texts
    // must still tell a signal from an exit.
    if (i == 7) ::_exit(9);
    return WorkResult{0, "piece " + std::to_string(i), ""};
  });
  ASSERT_EQ(heard.Order.size(), 200u);
  for (std::size_t i = 0; i < 200; ++i) {
    EXPECT_EQ(heard.Order[i], i);
    if (i == 4 || i == 7) continue;
    EXPECT_EQ(heard.Results[i].Code, 0) << i;
    EXPECT_EQ(heard.Results[i].Out, "piece " + std::to_string(i));
  }
  EXPECT_EQ(heard.Results[4].Code, 1);
  EXPECT_EQ(heard.Results[4].Failure, "the worker doing it ended by signal 9");
  EXPECT_EQ(heard.Results[7].Code, 1);
  EXPECT_EQ(heard.Results[7].Failure, "the worker doing it ended by exit code 9");
}

// Set in a worker by the piece whose outputs its next settling cannot make last.
bool SettlingFails = false;

TEST(WorkerProcesses, ASettlingThatFailsFailsOnlyThePiecesItWasFor) {
  Heard heard = RunAll(
      200, 2,
      [](std::size_t i) {
        ::usleep(1000);  // slow enough that both workers take a share
        if (i == 150) SettlingFails = true;
        std::string by = std::to_string(::getpid());
        if (i == 152) return WorkResult{1, by, "its own fault\n"};
        return WorkResult{0, by, ""};
      },
      [] { return std::exchange(SettlingFails, false) ? "disk gone" : ""; });
  ASSERT_EQ(heard.Order.size(), 200u);
  std::size_t failed = 0;
  for (std::size_t i = 0; i < 200; ++i) {
    EXPECT_EQ(heard.Order[i], i);
    const WorkResult& result = heard.Results[i];
    if (result.Failure.empty()) continue;
    ++failed;
    EXPECT_EQ(result.Failure, "disk gone");
    EXPECT_EQ(result.Code, 1);
    // Out holds the process id, which ties each failed piece to the worker that did piece 150.
    EXPECT_EQ(result.Out, heard.Results[150].Out) << "done by the worker whose settling failed";
  }
  EXPECT_EQ(heard.Results[150].Failure, "disk gone");
  // Piece 152 never counts as failed here, so 199 would mean that every other piece was lost.
  EXPECT_LT(failed, 199u) << "the other worker's pieces settled";
  EXPECT_EQ(heard.Results[152].Code, 1);
  EXPECT_EQ(heard.Results[152].Err, "its own fault\n");
  EXPECT_EQ(heard.Results[152].Failure, "") << "a piece that failed keeps its own failure";
}

}  // namespace
