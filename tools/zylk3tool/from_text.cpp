// from-text TXT -o DOC [--wrap] [--split] [--pass-over], or TXT... -d DIR: UTF-8 text as
// document files.
#include <string>

#include "charset/layout_tables.h"
#include "document_text/glyph_text.h"
#include "output/document_format.h"
#include "tools/zylk3tool/batch.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/tool_files.h"

namespace {

int FromText(const FileJob& job, TextReading how, bool split) {
  std::vector<std::uint8_t> bytes = ReadInputFile(job.Input, job.Seen);
  // The parts are kept until the whole text has been read, so a fault in a late line
  // leaves no early parts behind.
  std::vector<std::vector<std::uint8_t>> parts;
  PartDone part = [&](std::span<const LineString> lines) {
    parts.push_back(EncodeDocument(lines));
  };
  TextDocument document = ReadDocumentText(
      {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, how, split ? part : PartDone{});
  if (document.Fault)
    FailAt(job.Input, document.Fault->Place.Line, document.Fault->Place.Column,
           document.Fault->Message);
  auto note = [&](TextPlace place, const std::string& what) {
    Note(Shown(job.Input) + ":" + std::to_string(place.Line) + ":" + std::to_string(place.Column) +
         ": " + what);
  };
  if (document.YoCount > 0) note(document.FirstYo, YoNote(document));
  if (document.PassedCount > 0) note(document.FirstPassedPlace, PassedNote(document));
  if (parts.empty()) {
    job.Write(job.Output, EncodeDocument(document.Lines));
    return 0;
  }
  part(document.Lines);
  // Every part is claimed first, so that none is written for a job that cannot write all.
  for (std::size_t n = 0; n < parts.size(); ++n) job.Claim(NumberedName(job.Output, n + 1));
  for (std::size_t n = 0; n < parts.size(); ++n)
    job.Write(NumberedName(job.Output, n + 1), parts[n]);
  return 0;
}

}  // namespace

int RunFromText(std::span<const std::string> words) {
  CommandLine line = ReadCommandLine(words, {"-o", "-d", "-j"},
                                     {"--wrap", "--split", "--pass-over", "-r", "--force"}, true);
  BuildLayoutTables();
  auto one = [&](const FileJob& job, std::string&) {
    return FromText(job, {.Wrap = line.Has("--wrap"), .PassOver = line.Has("--pass-over")},
                    line.Has("--split"));
  };
  if (IsBatch(line)) return RunBatch("from-text", line, ".zy", {}, one);
  std::string output = line.Value("-o");
  if (output.empty()) Fail(BadUsage, "the document file to write is named with -o");
  if (output == "-" && line.Has("--split")) Fail(BadUsage, "--split writes files: -o names them");
  std::string unused;
  return one({line.Input, output}, unused);
}
