// Standard input taken from a file for a stretch of a test (the terminal's input at its
// end, with /dev/null).
#pragma once

#include <fcntl.h>
#include <unistd.h>

// Stdin taken from a file for the life of the object.
class StdinFrom {
 public:
  explicit StdinFrom(const char* path) : saved_(dup(STDIN_FILENO)) {
    int fd = open(path, O_RDONLY);
    dup2(fd, STDIN_FILENO);
    close(fd);
  }
  ~StdinFrom() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};
