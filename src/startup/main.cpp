/*
 * Answers help, version and usage errors without starting the editor: the first two on stdout with
 * code 0, a fault on stderr with 2. Otherwise RunProgram's result is the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "startup/command_line.h"
#include "startup/startup.h"

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  const CommandLine line = ReadCommandLine(words);
  switch (line.Asked) {
    case CommandLine::Asks::Help:
      std::fputs(UsageText, stdout);
      return 0;
    case CommandLine::Asks::Version:
      std::puts("zylk3 " ZYLK3_VERSION);
      return 0;
    case CommandLine::Asks::BadUsage:
      std::fprintf(stderr, "zylk3: %s\n%s", line.Fault.c_str(), UsageLine);
      return 2;
    case CommandLine::Asks::Edit:
      break;
  }
  return RunProgram(line.Document);
}
