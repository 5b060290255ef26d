/*
 * Turns the program's arguments into one request: a document to open, or a text to print before
 * ending. Words are read left to right, and the first help, version or faulty word settles the
 * answer, dropping any document already read.
 */
#include "startup/command_line.h"

const char* const UsageLine = "usage: zylk3 [FILE]\n";

const char* const UsageText =
    "usage: zylk3 [FILE]\n"
    "Edits Cyrillic text typed on a Latin keyboard. FILE, a zylk3 document, is\n"
    "retrieved as the editor starts, as F8 and its name would retrieve it.\n"
    "  --help     print this and end\n"
    "  --version  print the version and end\n"
    "The keys and the layout are explained in ZYLK3.DOC beside the program; the\n"
    "settings (ZYLK3_VIDEO, ZYLK3_ADAPTER, ZYLK3_KEYS, ZYLK3_SNAPSHOT, ZYLK3_PRINTER,\n"
    "ZYLK3_SCALE) in zylk3(1).\n";

namespace {

CommandLine Asking(CommandLine::Asks asked, std::string text = {}) {
  CommandLine line;
  line.Asked = asked;
  line.Fault = std::move(text);
  return line;
}

}  // namespace

CommandLine ReadCommandLine(std::span<const std::string> words) {
  using enum CommandLine::Asks;
  CommandLine line;
  bool optionsEnded = false;
  for (const std::string& word : words) {
    // A lone "-" is a file name, and so is every nonempty word after "--", even one that starts
    // with a dash.
    const bool option = !optionsEnded && word.size() > 1 && word[0] == '-';
    if (option && word == "--") {
      optionsEnded = true;
    } else if (option && word == "--help") {
      return Asking(Help);
    } else if (option && word == "--version") {
      return Asking(Version);
    } else if (option) {
      // An empty Document means none was given, so an empty name is refused before the test for a
      // second file.
      return Asking(BadUsage, "unknown option " + word);
    } else if (word.empty()) {
      return Asking(BadUsage, "the file name is empty");
    } else if (!line.Document.empty()) {
      return Asking(BadUsage, "one file at a time");
    } else {
      line.Document = word;
    }
  }
  return line;
}
