// to-text FILE [-o OUT] [--salvage [--escape]], or FILE... -d DIR: documents, and the text
// of printer streams, as UTF-8 text.
#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"
#include "document_text/printer_text.h"
#include "tools/zylk3tool/batch.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/document_input.h"
#include "tools/zylk3tool/salvage.h"
#include "tools/zylk3tool/tool_files.h"
#include "tools/zylk3tool/tool_font.h"

namespace {

// All the file holds, each thing salvaged noted.
int SalvageToText(const FileJob& job, std::span<const std::uint8_t> bytes, bool escape) {
  std::string text;
  // The reader hands on each line without its end, so a line leaves here with a single LF whether
  // the file ended it with CR LF, CR or LF.
  SalvageReader reader([&](std::string_view line) {
    text += SalvagedText(line, escape);
    text += '\n';
  });
  reader.Feed(bytes);
  reader.Finish();
  // Notes are read only after Finish, since some get their words at the end, when the count for
  // the whole file is known.
  for (const SalvageNote& note : reader.Notes()) Note(PlacedSalvage(job.Input, note, escape));
  job.Write(job.Output, KeysOf(text));
  // The text is written whether or not there were faults; the result only tells the two cases
  // apart, for the exit code or a batch's count.
  return reader.Notes().empty() ? 0 : Salvaged;
}

// The text of a printer stream's glyphs; none when the bytes are no printer stream.
std::optional<std::string> StreamText(const FileJob& job, std::span<const std::uint8_t> bytes) {
  // A document is turned away by its first bytes, before the font is loaded to read glyphs with.
  if (StartsAsDocument(bytes)) return std::nullopt;
  LoadToolFont();
  std::optional<PrinterText> printed = ReadPrinterText(bytes);
  if (!printed) return std::nullopt;
  if (std::string note = PrinterTextNote(Shown(job.Input), *printed); !note.empty()) Note(note);
  std::string text;
  for (const std::string& line : printed->Lines) text += line + "\n";
  return text;
}

}  // namespace

int RunToText(std::span<const std::string> words) {
  CommandLine line =
      ReadCommandLine(words, {"-o", "-d", "-j"}, {"--salvage", "--escape", "-r", "--force"}, true);
  bool salvage = line.Has("--salvage");
  if (line.Has("--escape") && !salvage) Fail(BadUsage, "--escape goes with --salvage");
  BuildLayoutTables();
  // The order of the tests matters: a printer stream becomes text with or without --salvage, and
  // salvage comes before the check for ZYLK3, so that a document that has lost its first line can
  // still be read.
  auto one = [&](const FileJob& job, std::string&) {
    std::vector<std::uint8_t> bytes = ReadInputFile(job.Input, job.Seen);
    if (std::optional<std::string> text = StreamText(job, bytes)) {
      job.Write(job.Output, KeysOf(*text));
      return 0;
    }
    if (salvage) return SalvageToText(job, bytes, line.Has("--escape"));
    if (!StartsAsDocument(bytes))
      FailAt(job.Input, 1, 1,
             "not a document file (its first line is not ZYLK3), nor a printer stream");
    job.Write(job.Output, KeysOf(DocumentText(DocumentOfBytes(job.Input, bytes))));
    return 0;
  };
  if (IsBatch(line))
    return RunBatch("to-text", line, ".txt",
                    salvage ? CountWords{"sound", "salvaged"} : CountWords{}, one);
  std::string unused;
  return one({line.Input, line.Value("-o")}, unused);
}
