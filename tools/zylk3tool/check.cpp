// check FILE... [-r]: every way in which the editor would refuse or change each file.
#include "tools/zylk3tool/batch.h"
#include "tools/zylk3tool/command_line.h"
#include "tools/zylk3tool/commands.h"
#include "tools/zylk3tool/salvage.h"
#include "tools/zylk3tool/tool_files.h"

int RunCheck(std::span<const std::string> words) {
  CommandLine line = ReadCommandLine(words, {"-j"}, {"-r"}, true);
  int code =
      RunBatch("check", line, "", {"ok", "with faults"}, [](const FileJob& job, std::string& out) {
        SalvageReader reader([](std::string_view) {});
        ReadInputPieces(
            job.Input, [&](std::span<const std::uint8_t> piece) { reader.Feed(piece); }, job.Seen);
        reader.Finish();
        if (reader.Notes().empty()) {
          std::size_t n = reader.Lines();
          out +=
              Shown(job.Input) + ": ok (" + std::to_string(n) + (n == 1 ? " line)\n" : " lines)\n");
          return 0;
        }
        for (const SalvageNote& note : reader.Notes()) out += PlacedFault(job.Input, note) + "\n";
        return Salvaged;
      });
  // A file with faults is as much a reason to look as one that cannot be read.
  return code == 0 ? 0 : BadInput;
}
