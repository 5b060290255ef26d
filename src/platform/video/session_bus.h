// The session's message bus, which SDL talks to where one runs: an input method is
// reached through it. Where none runs, the bus library that SDL loads would start one of
// its own for the display: a daemon that outlives the program, and a fork in its start.
#pragma once

// While one is held, the bus's address names none where no bus runs; once it goes, the
// environment is as it was, for the programs that the editor starts.
class NoBusStarted {
 public:
  NoBusStarted();
  NoBusStarted(const NoBusStarted&) = delete;
  NoBusStarted& operator=(const NoBusStarted&) = delete;
  ~NoBusStarted();

 private:
  bool named_;
};
