#include "charset/glyph_font.h"

#include <algorithm>
#include <vector>

#include "platform/ascii.h"
#include "platform/dos/dos.h"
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

int ReadGlyphRecords(std::span<const std::uint8_t> bytes, GlyphFontRecords& font) {
  for (int g = 1; g <= 96; ++g) {
    std::size_t start = static_cast<std::size_t>(g - 1) * sizeof(GlyphRecord);
    if (bytes.size() < start + sizeof(GlyphRecord)) return g;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), sizeof(GlyphRecord),
                font[g].begin());
  }
  return 0;
}

std::string FindProgramFile(std::string_view path, std::string_view program) {
  if (DosFileExists(program)) return std::string(program);
  // Entries are separated by semicolons; an empty one stands for the root.
  while (!path.empty()) {
    std::size_t end = std::min(path.find(';'), path.size());
    std::string candidate(path.substr(0, end));
    if (candidate.empty() || (candidate.back() != '\\' && candidate.back() != ':'))
      candidate += '\\';
    candidate += program;
    if (DosFileExists(candidate)) return candidate;
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return "";
}

std::string AbsoluteName(std::string_view name) {
  char drive = DosCurrentDrive();
  if (name.size() >= 2 && name[1] == ':') {
    drive = AsciiUpper(name[0]);
    name.remove_prefix(2);
  }
  std::string full(name);
  if (full.empty() || full[0] != '\\') {
    std::string dir = DosCurrentDirectory(drive);
    full = "\\" + (dir.empty() ? "" : dir + "\\") + full;
  }
  // Rebuild the components, dropping "." and letting ".." take off the one before it.
  std::vector<std::string> parts;
  std::size_t start = 1;
  while (start <= full.size()) {
    std::size_t end = std::min(full.find('\\', start), full.size());
    std::string part = full.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result{drive, ':'};
  for (const std::string& part : parts) result += "\\" + part;
  if (parts.empty() || full.back() == '\\') result += '\\';
  std::transform(result.begin(), result.end(), result.begin(), AsciiUpper<char>);
  return result;
}

std::string DirectoryOf(std::string_view name) {
  return std::string(name.substr(0, name.rfind('\\') + 1));
}

std::string FontDirectoryOf(std::string_view program) {
  std::string found = FindProgramFile(DosGetEnv("PATH"), program);
  if (found.empty()) return "";
  std::string directory = DirectoryOf(AbsoluteName(found));
  // A link to the program from elsewhere (~/bin/zylk3) finds the font beside the
  // program itself when none lies beside the link.
  std::string target = DosLinkTarget(found);
  if (!target.empty() && !DosFileExists(directory + std::string(FontFile)))
    directory = DirectoryOf(AbsoluteName(target));
  return directory;
}

void LoadGlyphFont() {
  std::string fontDirectory = FontDirectoryOf("ZYLK3.EXE");
  if (fontDirectory.empty()) fontDirectory = AskFontDirectory();
  std::string name = fontDirectory + std::string(FontFile);

  FontFileRead read = ReadGlyphFontFile(name, State.GlyphFont);
  if (read.OpenError != 0) {
    ConsoleWrite("\a");
    ConsoleWriteLine("Cannot find ZYLK3.TYP file.  Aborting program.");
    EndProgram(1);
  }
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
    read.Error = static_cast<int>(-got);
    return read;
  }
  bytes.resize(static_cast<std::size_t>(got));
  read.Bytes = bytes.size();
  read.ShortGlyph = ReadGlyphRecords(bytes, font);
  if (read.ShortGlyph != 0) return read;
  read.Error = file.Close();
  read.Closing = read.Error != 0;
  return read;
}
