// grep PATTERN FILE... [-r]: the lines of documents and printer streams whose text
// matches, as GNU grep tells them.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>

#include "charset/layout_tables.h"
#include "document_text/printer_text.h"
#include "platform/dos/host_input.h"
#include "tools/zylk3tool/batch.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/document_input.h"
#include "tools/zylk3tool/salvage.h"
#include "tools/zylk3tool/tool_files.h"
#include "tools/zylk3tool/tool_font.h"
#include "tools/zylk3tool/worker_processes.h"

namespace {

// GNU grep's exit codes.
constexpr int Matched = 0, NoneMatched = 1, Trouble = 2;

// The pattern as a regular expression of PCRE2's, Unicode's classes and case folding.
class Pattern {
 public:
  Pattern(std::string pattern, const CommandLine& line) {
    if (line.Has("-F")) pattern = Escaped(pattern);
    // The font has no Ё: the text never holds it, and the word is written with Е.
    pattern = WithoutYo(pattern);
    if (line.Has("-w")) pattern = "(?<!\\w)(?:" + pattern + ")(?!\\w)";
    int error = 0;
    PCRE2_SIZE offset = 0;
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP | (line.Has("-i") ? PCRE2_CASELESS : 0u);
    code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                              &error, &offset, nullptr));
    if (!code_) {
      PCRE2_UCHAR message[256];
      pcre2_get_error_message(error, message, sizeof message);
      Fail(Trouble, "the pattern is not a regular expression (at character " +
                        std::to_string(offset + 1) +
                        "): " + reinterpret_cast<const char*>(message));
    }
    pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE);  // without it, slower but the same
    match_.reset(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
  }

  // The text is UTF-8 that the tool made.
  bool Matches(std::string_view text) const {
    return pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                       PCRE2_NO_UTF_CHECK, match_.get(), nullptr) >= 0;
  }

 private:
  // Every ASCII character but letters and digits stands for itself after a backslash.
  static std::string Escaped(std::string_view fixed) {
    std::string escaped;
    for (char c : fixed) {
      auto b = static_cast<unsigned char>(c);
      if (b < 0x80 && !std::isalnum(b)) escaped += '\\';
      escaped += c;
    }
    return escaped;
  }

  static std::string WithoutYo(std::string text) {
    for (std::size_t at; (at = text.find("\u0401")) != text.npos;) text.replace(at, 2, "\u0415");
    for (std::size_t at; (at = text.find("\u0451")) != text.npos;) text.replace(at, 2, "\u0435");
    return text;
  }

  struct FreeCode {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
  };
  struct FreeMatch {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
  };
  std::unique_ptr<pcre2_code, FreeCode> code_;
  std::unique_ptr<pcre2_match_data, FreeMatch> match_;
};

// What is said of each file, and how.
struct Report {
  bool Names, FilesOnly, CountOnly;
};

// A file's lines of text, or none for a file that is neither a document nor a printer
// stream. A damaged document is read as check reads it, with a note.
std::optional<std::vector<std::string>> TextLines(const BatchInput& input, const std::string& name,
                                                  std::string& notes) {
  std::vector<std::uint8_t> bytes = ReadInputFile(input.Path, input.Seen());
  if (StartsAsDocument(bytes)) {
    std::vector<std::string> lines;
    SalvageReader reader(
        [&](std::string_view line) { lines.push_back(SalvagedText(line, false)); });
    reader.Feed(bytes);
    reader.Finish();
    if (!reader.Notes().empty()) {
      std::size_t more = reader.Notes().size() - 1;
      notes += "zylk3tool: grep: " + PlacedFault(input.Path, reader.Notes().front()) +
               "; searched as check reads it" +
               (more > 0 ? " (" + std::to_string(more) + " more faults)" : "") + "\n";
    }
    return lines;
  }
  static bool fontLoaded = false;
  if (!fontLoaded) LoadToolFont();
  fontLoaded = true;
  std::optional<PrinterText> printed = ReadPrinterText(bytes);
  if (!printed) {
    if (input.Found) return std::nullopt;
    Fail(Trouble, name + ": is neither a document nor a printer stream");
  }
  if (std::string note = PrinterTextNote(name, *printed); !note.empty())
    notes += "zylk3tool: grep: " + note + "\n";
  return std::move(printed->Lines);
}

WorkResult Search(const BatchInput& input, const Pattern& pattern, const Report& report) {
  WorkResult result{NoneMatched, "", ""};
  std::string name = input.Path == "-" ? "(standard input)" : Shown(input.Path);
  try {
    if (!input.Unwalked.empty()) Fail(Trouble, name + ": cannot be walked: " + input.Unwalked);
    std::optional<std::vector<std::string>> lines = TextLines(input, name, result.Err);
    if (!lines) return result;
    std::size_t count = 0;
    std::string prefix = report.Names ? name + ":" : "";
    for (std::size_t n = 0; n < lines->size(); ++n) {
      const std::string& text = (*lines)[n];
      if (!pattern.Matches(text)) continue;
      ++count;
      if (report.FilesOnly) break;
      if (!report.CountOnly) result.Out += prefix + std::to_string(n + 1) + ":" + text + "\n";
    }
    if (report.FilesOnly && count > 0) result.Out = name + "\n";
    if (report.CountOnly && !report.FilesOnly) result.Out = prefix + std::to_string(count) + "\n";
    result.Code = count > 0 ? Matched : NoneMatched;
  } catch (const ToolFailure& failure) {
    result.Code = Trouble;
    result.Err += "zylk3tool: grep: " + failure.Message + "\n";
  }
  return result;
}

}  // namespace

int RunGrep(std::span<const std::string> words) {
  CommandLine line =
      ReadCommandLine(words, {"-j"}, {"-r", "-i", "-l", "-c", "-F", "-w", "-h", "-H"}, true);
  // The first word is the pattern; the rest are the files, standard input when none is
  // named and it is not a terminal, the current directory under -r.
  std::vector<std::string> files(line.Inputs.begin() + 1, line.Inputs.end());
  if (files.empty() && line.Has("-r")) files.push_back(".");
  if (files.empty() && !StandardInputIsTerminal()) files.push_back("-");
  if (files.empty()) Fail(BadUsage, "no file to search");
  BuildLayoutTables();
  Pattern pattern(line.Input, line);
  std::vector<BatchInput> inputs = BatchInputs(files, line, "grep");
  bool names = !line.Has("-h") && (line.Has("-H") || inputs.size() > 1 || line.Has("-r"));
  Report report{names, line.Has("-l"), line.Has("-c")};
  auto workers =
      static_cast<unsigned>(NumberOption(line, "-j", static_cast<int>(ProcessorCount()), 1, 1024));
  bool matched = false, trouble = false;
  RunInWorkers(inputs.size(), workers,
               {[&](std::size_t i) { return Search(inputs[i], pattern, report); },
                {},
                [&](std::size_t i, const WorkResult& result) {
                  std::fputs(result.Out.c_str(), stdout);
                  std::string err = result.Err;
                  if (!result.Failure.empty())
                    err +=
                        "zylk3tool: grep: " + Shown(inputs[i].Path) + ": " + result.Failure + "\n";
                  if (!err.empty()) {
                    std::fflush(stdout);
                    std::fputs(err.c_str(), stderr);
                  }
                  matched = matched || result.Code == Matched;
                  trouble = trouble || result.Code == Trouble || !result.Failure.empty();
                },
                [](std::size_t) {}});
  return trouble ? Trouble : matched ? Matched : NoneMatched;
}
