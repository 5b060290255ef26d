/*
 * Finds the font file, reads its 96 glyph records into State.GlyphFont and ends the run when that
 * fails. LoadGlyphFont drives the rest: the PATH search gives the directory, or the user is asked
 * for it, and the readers hand failures back as values that it turns into messages.
 */
#include "charset/glyph_font.h"

#include <algorithm>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/program_search.h"
#include "platform/keyboard/console.h"
#include "platform/runtime.h"

namespace {

// The directory: asked for once, taken exactly as typed.
std::string AskFontDirectory() {
  ConsoleWrite("\a");
  ConsoleWriteLine("Cannot find path to ZYLK3.TYP file.");
  ConsoleWrite("Enter complete directory path (i.e., C:\\ZYLK\\ ) : ");
  return ConsoleReadLine();
}

}  // namespace

// Gives 0 when all records were there, else the number of the first missing or cut one; the
// records before it are already copied into the font.
int ReadGlyphRecords(std::span<const std::uint8_t> bytes, GlyphFontRecords& font) {
  for (int g = 1; g <= 96; ++g) {
    std::size_t start = static_cast<std::size_t>(g - 1) * sizeof(GlyphRecord);
    if (bytes.size() < start + sizeof(GlyphRecord)) return g;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), sizeof(GlyphRecord),
                font[g].begin());
  }
  return 0;
}

FontDirectory FontDirectoryOf(std::string_view program) {
  std::string found = FindProgramFile(DosGetEnv("PATH"), program);
  if (found.empty()) return {};
  std::string directory = DosDirectoryOf(FullName(found));
  // A link to the program from elsewhere (~/bin/zylk3) finds the font beside the
  // program itself when none lies beside the link.
  std::string target = DosLinkTarget(found);
  if (!target.empty() && !DosFileExists(directory + std::string(FontFile)))
    directory = DosDirectoryOf(FullName(target));
  return {directory, AbsoluteName(directory)};
}

void LoadGlyphFont() {
  FontDirectory directory = FontDirectoryOf("ZYLK3.EXE");
  // The file name is appended with nothing between, so a typed directory needs its closing
  // backslash.
  if (directory.Opened.empty()) directory.Opened = directory.Shown = AskFontDirectory();
  std::string name = directory.Shown + std::string(FontFile);

  FontFileRead read = ReadGlyphFontFile(directory.Opened + std::string(FontFile), State.GlyphFont);
  if (read.OpenError != 0) {
    ConsoleWrite("\a");
    ConsoleWriteLine("Cannot find ZYLK3.TYP file.  Aborting program.");
    EndProgram(1);
  }
  // Closing only picks the wording, as reading and closing share the one Error field.
  if (read.Error != 0) RunError(read.Error, (read.Closing ? "closing " : "reading ") + name);
  if (read.ShortGlyph != 0)
    RunError(RunErrorShortRead, "reading glyph " + std::to_string(read.ShortGlyph) + " of " + name);
}

FontFileRead ReadGlyphFontFile(const std::string& name, GlyphFontRecords& font) {
  FontFileRead read;
  DosFile file;
  if (int error = file.OpenForReading(name); error != 0) {
    read.OpenError = error;
    return read;
  }
  // The 96 records and nothing past them; a short count only comes at the end.
  std::vector<std::uint8_t> bytes(GlyphFontBytes);
  long got = file.Read(bytes.data(), bytes.size());
  if (got < 0) {
    // A negative count is the error code negated: -5 becomes error 5.
    read.Error = static_cast<int>(-got);
    return read;
  }
  // Cut to what was read, or the zeros left in the buffer would pass for glyphs.
  bytes.resize(static_cast<std::size_t>(got));
  read.Bytes = bytes.size();
  read.ShortGlyph = ReadGlyphRecords(bytes, font);
  if (read.ShortGlyph != 0) return read;
  read.Error = file.Close();
  read.Closing = read.Error != 0;
  return read;
}
