/*
 * Runs numbered pieces of work through RunInWorkers and checks what comes back. RunAll records
 * both callbacks of a run in a Heard, and the tests compare that record with what their work
 * functions must have produced. The work runs in other processes, so it can report only through
 * its WorkResult.
 */
#include "tools/zylk3tool/worker_processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Heard {
  std::vector<std::size_t> Order;
  std::vector<WorkResult> Results;
  std::size_t LastFinished = 0;
  // Filled from Err, so its size counts processes only when the work puts its process id there.
  std::set<std::string> Pids;
};

Heard RunAll(std::size_t count, unsigned workers,
             const std::function<WorkResult(std::size_t)>& work) {
  Heard heard;
  RunInWorkers(
      count, workers, work,
      [&](std::size_t i, const WorkResult& result) {
        heard.Order.push_back(i);
        heard.Results.push_back(result);
        heard.Pids.insert(result.Err);
      },
      [&](std::size_t finished) {
        // Each call must raise the count by exactly one, so a skipped or repeated count fails
        // here.
        EXPECT_EQ(finished, heard.LastFinished + 1);
        heard.LastFinished = finished;
      });
  return heard;
}

TEST(WorkerProcesses, HandsOnEveryResultInOrderFromSeveralProcesses) {
  Heard heard = RunAll(40, 4, [](std::size_t i) {
    // The later pieces are quicker, so they finish out of order.
    ::usleep(static_cast<useconds_t>((40 - i) * 200));
    return WorkResult{static_cast<int>(i % 3), std::string(i, 'x'), std::to_string(::getpid())};
  });
  // Stops the test here on a wrong count, before the loop indexes past the end.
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
  // Two workers take runs of 12 pieces; the one at pieces 4 and 7 dies twice in a run,
  // and those after them in the run are done all the same.
  Heard heard = RunAll(200, 2, [](std::size_t i) {
    // SIGKILL cannot be caught, so the worker ends without returning a result for this piece.
    if (i == 4) ::kill(::getpid(), SIGKILL);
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
  // A lost piece still gets its place in the order, with Code 1 and the cause in Err.
  EXPECT_EQ(heard.Results[4].Code, 1);
  EXPECT_EQ(heard.Results[4].Err, "the worker doing it ended by signal 9\n");
  EXPECT_EQ(heard.Results[7].Code, 1);
  EXPECT_EQ(heard.Results[7].Err, "the worker doing it ended by exit code 9\n");
}

}  // namespace
