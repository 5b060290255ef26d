// The command line: one optional document to start on, or a word about the program.
#pragma once

#include <span>
#include <string>

struct CommandLine {
  enum class Asks { Edit, Help, Version, BadUsage } Asked = Asks::Edit;
  std::string Document;  // Edit: the document to retrieve first, empty for none
  std::string Fault;     // BadUsage: what is wrong
};

CommandLine ReadCommandLine(std::span<const std::string> words);

// What --help prints, and the line that a usage error adds to its message.
extern const char* const UsageText;
extern const char* const UsageLine;
