/*
 * Sorts a command's words into inputs, valued options and flags, and turns an option's word into a
 * number within bounds. ReadCommandLine makes one pass, testing each word against the cases in
 * order, and fills the CommandLine that Value and NumberOption read afterwards. Wrong usage leaves
 * through Fail, not through a return value.
 */
#include "tools/zylk3tool/command_line.h"

#include <algorithm>
#include <charconv>

#include "tools/zylk3tool/tool_files.h"

namespace {

bool Among(std::initializer_list<std::string_view> names, std::string_view word) {
  return std::find(names.begin(), names.end(), word) != names.end();
}

}  // namespace

std::string CommandLine::Value(std::string_view option) const {
  auto found = Values.find(option);
  return found == Values.end() ? "" : found->second;
}

CommandLine ReadCommandLine(std::span<const std::string> words,
                            std::initializer_list<std::string_view> valued,
                            std::initializer_list<std::string_view> flags, bool many) {
  CommandLine line;
  bool options = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    std::size_t equals = word.find('=');
    // Just the first "--" is a mark; with options off, a second one is an input.
    if (options && word == "--") {
      options = false;
    } else if (options && word.starts_with("--") && equals != word.npos &&
               Among(valued, std::string_view(word).substr(0, equals))) {
      line.Values[word.substr(0, equals)] = word.substr(equals + 1);  // --scale=2
    } else if (options && Among(valued, word)) {
      if (i + 1 == words.size()) Fail(BadUsage, word + " needs a value");
      // The next word is taken whatever it looks like, and an option given twice keeps its last
      // value.
      line.Values[word] = words[++i];
    } else if (options && Among(flags, word)) {
      line.Flags.insert(word);
    } else if (options && word.size() > 1 && word[0] == '-') {
      Fail(BadUsage, "unknown option " + Shown(word));
    } else if (line.Inputs.empty() || many) {
      line.Inputs.push_back(word);
    } else {
      Fail(BadUsage, "one input file only, not also " + Shown(word));
    }
  }
  if (line.Inputs.empty()) Fail(BadUsage, "no input file");
  line.Input = line.Inputs.front();
  return line;
}

int NumberOption(const CommandLine& line, std::string_view option, int fallback, int lowest,
                 int highest) {
  std::string word = line.Value(option);
  // An empty value, as `--scale=` gives, counts as not given; the fallback is not checked against
  // the range.
  if (word.empty()) return fallback;
  int number = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  // Comparing the end refuses trailing text: "4x" parses as 4 but stops before the x. A number too
  // large for an int comes back as an error.
  if (error != std::errc() || end != word.data() + word.size() || number < lowest ||
      number > highest)
    Fail(BadUsage, std::string(option) + " takes a whole number from " + std::to_string(lowest) +
                       " to " + std::to_string(highest) + ", not " + word);
  return number;
}
