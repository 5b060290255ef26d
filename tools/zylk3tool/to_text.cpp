// to-text DOC [-o OUT] [--salvage [--escape]], or DOC... -d DIR: documents as UTF-8 text.
#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"
#include "tools/zylk3tool/batch.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/document_input.h"
#include "tools/zylk3tool/salvage.h"
#include "tools/zylk3tool/tool_files.h"

namespace {

// All the file holds, each thing salvaged noted.
int SalvageToText(const FileJob& job, bool escape) {
  std::string text;
  SalvageReader reader([&](std::string_view bytes) {
    text += SalvagedText(bytes, escape);
    text += '\n';
  });
  ReadInputPieces(
      job.Input, [&](std::span<const std::uint8_t> piece) { reader.Feed(piece); }, job.Seen);
  reader.Finish();
  for (const SalvageNote& note : reader.Notes()) Note(PlacedSalvage(job.Input, note, escape));
  job.Write(job.Output, KeysOf(text));
  return reader.Notes().empty() ? 0 : Salvaged;
}

}  // namespace

int RunToText(std::span<const std::string> words) {
  CommandLine line =
      ReadCommandLine(words, {"-o", "-d", "-j"}, {"--salvage", "--escape", "-r", "--force"}, true);
  bool salvage = line.Has("--salvage");
  if (line.Has("--escape") && !salvage) Fail(BadUsage, "--escape goes with --salvage");
  BuildLayoutTables();
  auto one = [&](const FileJob& job, std::string&) {
    if (salvage) return SalvageToText(job, line.Has("--escape"));
    job.Write(job.Output, KeysOf(DocumentText(ReadDocumentInput(job.Input, job.Seen))));
    return 0;
  };
  if (IsBatch(line))
    return RunBatch("to-text", line, ".txt",
                    salvage ? CountWords{"sound", "salvaged"} : CountWords{}, one);
  std::string unused;
  return one({line.Input, line.Value("-o")}, unused);
}
