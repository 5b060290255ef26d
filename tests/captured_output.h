// What the program writes on its console (stdout) while a test runs.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

class CapturedOutput {
 public:
  CapturedOutput() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    file_ = std::tmpfile();
    dup2(fileno(file_), STDOUT_FILENO);
  }
  ~CapturedOutput() { Restore(); }

  // Everything written so far; the console is given back.
  std::string Text() {
    Restore();
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }
  int Bells() {
    std::string t = Text();
    return static_cast<int>(std::count(t.begin(), t.end(), '\a'));
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
  }
  int saved_ = -1;
  std::FILE* file_ = nullptr;
};
