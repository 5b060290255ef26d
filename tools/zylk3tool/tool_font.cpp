#include "tools/zylk3tool/tool_font.h"

#include <string>

#include "charset/glyph_font.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_host.h"
#include "platform/dos/program_search.h"
#include "tools/zylk3tool/tool_files.h"

void LoadToolFont() {
  // The font installed beside the program's own file, however the program was started:
  // by a path, along PATH, or through a link.
  std::string program = DosRunningProgram();
  if (program.empty()) Fail(BadInput, "cannot find zylk3.typ: the program cannot find itself");
  std::string name = DosDirectoryOf(program) + std::string(FontFile);
  std::string shown = HostPathOf(name);
  FontFileRead read = ReadGlyphFontFile(name, State.GlyphFont);
  if (read.OpenError != 0 || read.Error != 0)
    Fail(BadInput, shown + ": the font file cannot be read");
  if (read.ShortGlyph != 0)
    Fail(BadInput, shown + ": the font file ends in glyph " + std::to_string(read.ShortGlyph) +
                       " of 96; it has " + std::to_string(read.Bytes) + " of its 1440 bytes");
}
