/*
 * Finds a program along a DOS search list and makes names absolute. Names are resolved as text,
 * with only the current drive and directory asked for, so the result need not exist and links are
 * not followed.
 */
#include "platform/dos/program_search.h"

#include <algorithm>
#include <vector>

#include "platform/ascii.h"
#include "platform/dos/dos.h"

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
    // After the last entry end + 1 would lie past the end; bounded, it leaves the list empty and
    // the loop stops.
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return "";
}

std::string FullName(std::string_view name) {
  char drive = DosCurrentDrive();
  if (name.size() >= 2 && name[1] == ':') {
    drive = AsciiUpper(name[0]);
    name.remove_prefix(2);
  }
  std::string full(name);
  if (full.empty() || full[0] != '\\') {
    std::string dir = DosCurrentDirectory(drive);
    // With WORK\A current, ..\B.TXT becomes \WORK\A\..\B.TXT, which the loop below reduces to WORK
    // and B.TXT.
    full = "\\" + (dir.empty() ? "" : dir + "\\") + full;
  }
  // Rebuild the components, dropping "." and letting ".." take off the one before it.
  std::vector<std::string> parts;
  std::size_t start = 1;
  while (start <= full.size()) {
    std::size_t end = std::min(full.find('\\', start), full.size());
    std::string part = full.substr(start, end - start);
    if (part == "..") {
      // At the root there is nothing to take off, so a name cannot climb above its drive.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result{drive, ':'};
  for (const std::string& part : parts) result += "\\" + part;
  // The root needs its backslash, since C: alone means the current directory.
  if (parts.empty() || full.back() == '\\') result += '\\';
  return result;
}

std::string AbsoluteName(std::string_view name) {
  std::string result = FullName(name);
  std::transform(result.begin(), result.end(), result.begin(), AsciiUpper<char>);
  return result;
}

std::string DosDirectoryOf(std::string_view name) {
  // Without a backslash, npos + 1 wraps to 0 and the result is empty; C:\A\B.TXT gives C:\A with
  // its closing backslash.
  return std::string(name.substr(0, name.rfind('\\') + 1));
}
