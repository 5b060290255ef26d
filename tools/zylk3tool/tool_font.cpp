#include "tools/zylk3tool/tool_font.h"

#include <string>
#include <vector>

#include "charset/glyph_font.h"
#include "platform/dos/dos.h"
#include "tools/zylk3tool/tool_files.h"

void LoadToolFont() {
  // The DOS view's search finds this very program under the name ZYLK3TOOL.EXE, in the
  // current directory or along PATH, so the font is the one installed beside it.
  std::string directory = ProgramDirectory("ZYLK3TOOL.EXE");
  if (directory.empty())
    Fail(BadInput,
         "cannot find zylk3.typ: run zylk3tool from its own directory or along PATH, "
         "where zylk3.typ lies beside it");
  std::string name = directory + std::string(FontFile);
  std::string shown = HostPathOf(name);
  DosFile file;
  if (file.OpenForReading(name) != 0) Fail(BadInput, shown + ": the font file cannot be read");
  std::vector<std::uint8_t> bytes(GlyphFontBytes);
  std::size_t got = 0;
  while (got < bytes.size()) {
    long n = file.Read(bytes.data() + got, bytes.size() - got);
    if (n < 0) Fail(BadInput, shown + ": the font file cannot be read");
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  if (int glyph = ReadGlyphRecords(bytes, State.GlyphFont); glyph != 0)
    Fail(BadInput, shown + ": the font file ends in glyph " + std::to_string(glyph) +
                       " of 96; it has " + std::to_string(got) + " of its 1440 bytes");
}
