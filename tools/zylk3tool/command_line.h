// The words of a command after its name: the input file and the options it knows.
#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CommandLine {
  std::vector<std::string> Inputs;
  std::string Input;                                       // the first of them
  std::map<std::string, std::string, std::less<>> Values;  // option -> the word after it
  std::set<std::string, std::less<>> Flags;

  bool Has(std::string_view flag) const { return Flags.count(flag) != 0; }
  // The option's word, empty when the option was not given.
  std::string Value(std::string_view option) const;
};

// The input files (one unless `many`) and the options of `valued` (each taking the next word, or
// the rest of the word after "=" for a long one) and `flags`. Anything else, or no input, is bad
// usage; "--" ends the options, and "-" alone is a file (standard input or output).
CommandLine ReadCommandLine(std::span<const std::string> words,
                            std::initializer_list<std::string_view> valued,
                            std::initializer_list<std::string_view> flags, bool many = false);

// A whole number from `lowest` to `highest` given to an option, else bad usage.
int NumberOption(const CommandLine& line, std::string_view option, int fallback, int lowest,
                 int highest);
