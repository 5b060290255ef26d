// Saving a file so that a failure never destroys what was there before.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct stat;

enum class SaveResult {
  Saved,
  CannotCreate,  // no such directory, a bad name, a file the user may not write
  WriteFailed,   // the bytes did not all reach the disk, or the way there passes a foreign
                 // link (foreign_link.h); an old file is untouched
};

// Writes `bytes` as the file of that DOS name. A regular file (or none yet) is written
// to a new file beside it, flushed, and renamed into its place once every byte is on
// disk; the old file keeps its owner and permission bits, and a symbolic link keeps
// pointing to the replaced file. A file that cannot be replaced so (other hard links,
// no new file possible beside it, a sticky directory) is written over in place, its
// room reserved first and its old bytes put back should the writing fail, and flushed.
// A device or a pipe is written as it stands. A link that leads nowhere is refused, and
// so is a path through another user's link in a shared directory (EACCES). After a
// failure errno says why.
SaveResult SaveFileSafely(std::string_view name, std::span<const std::uint8_t> bytes);
// The same for a host path taken exactly as written (the companion tool's output files).
SaveResult SaveHostFileSafely(std::string path, std::span<const std::uint8_t> bytes);
// The same, but a symbolic link at the path is itself replaced by the new file, never
// followed (the companion tool's outputs).
SaveResult SaveHostFileOverLink(const std::string& path, std::span<const std::uint8_t> bytes);
// The same for many outputs into folders held open (the companion tool's outputs under
// -d, each folder opened once): `name` in the folder `dir`, where `there` is what lstat
// found, and `path` names the same file, for the attributes of one that is there. A
// link at the name is replaced, never followed. Without `there` the file is new: a name
// that anything has, a link too, is left as it is (WriteFailed, errno EEXIST). The
// folder is not flushed: FlushFolder makes every new name in it last, once, after its
// last file.
SaveResult SaveFileInFolder(int dir, const std::string& name, const std::string& path,
                            const struct stat* there, std::span<const std::uint8_t> bytes);
// Whether the names made in the folder are on disk (in the browser, in its storage).
bool FlushFolder(int dir);
// Removes the new file that a save is writing, if one is: for a run told to end before
// the save is done. Safe in a signal handler.
void RemoveUnfinishedSave();
// Writes `bytes` into the file itself (made when there is none), cut to nothing first:
// for an output that the caller holds open and reads back through its own descriptor,
// as a file manager does with a thumbnail. A symbolic link there is refused. A failure
// leaves the file cut short.
SaveResult WriteHostFileInPlace(const std::string& path, std::span<const std::uint8_t> bytes);
