/*
 * Saves real files in a directory of their own and judges each save by what the disk then holds:
 * the returned result, the content, the mode, and the number of entries, which gives away a
 * temporary file left behind. Most go through Save, a thin wrapper on SaveFileSafely; one drives
 * SaveFileInFolder through an open descriptor. Tests that mount a file system or give links to
 * another user need the superuser and skip themselves otherwise.
 */
#include "platform/dos/file_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty string, so a match with non-empty text also shows
// that the file exists.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The unnamed stream closes at the end of its statement, so the bytes are out before the mode
// changes. chmod sets the mode exactly, where creation would have passed it through the umask.
void Write(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

// The mask drops the file type and keeps the permission, set-id and sticky bits. stat follows a
// link, so the mode is the target's.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Hidden names count too, so a leftover temporary file shows whatever it is called. The directory
// must exist.
int EntriesIn(const std::string& dir) {
  int n = 0;
  DIR* d = opendir(dir.c_str());
  while (dirent* e = readdir(d))
    n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
  closedir(d);
  return n;
}

// The span borrows the text's bytes without copying them; a temporary passed as text lives until
// the call returns.
SaveResult Save(const std::string& name, const std::string& text) {
  return SaveFileSafely(name,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the directory's real name over the six X's in place, so dir_ needs no second
    // assignment.
    dir_ = "/tmp/zylk3-save-XXXXXX";
    ASSERT_NE(mkdtemp(dir_.data()), nullptr);
  }
  // A directory with a file system still mounted on it cannot be removed, so the tests that mount
  // unmount before they end.
  void TearDown() override {
    std::string command = "rm -rf " + dir_;
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  std::string dir_;
};

TEST_F(SaveFile, MakesANewFile) {
  // The mode of a new file depends on the process-wide umask, so it is pinned: 0666 without 022
  // leaves 0644. The old mask goes back at once for the other tests.
  mode_t mask = umask(022);
  EXPECT_EQ(Save(Path("new.zy"), "ZYLK3\r\n\r\n"), SaveResult::Saved);
  umask(mask);
  EXPECT_EQ(Read(Path("new.zy")), "ZYLK3\r\n\r\n");
  EXPECT_EQ(ModeOf(Path("new.zy")), 0644u);
  EXPECT_EQ(EntriesIn(dir_), 1);
}

TEST_F(SaveFile, ReplacesAFileKeepingItsPermissions) {
  Write(Path("old.zy"), "old", 0640);
  EXPECT_EQ(Save(Path("old.zy"), "new"), SaveResult::Saved);
  EXPECT_EQ(Read(Path("old.zy")), "new");
  EXPECT_EQ(ModeOf(Path("old.zy")), 0640u);
  EXPECT_EQ(EntriesIn(dir_), 1);
}

TEST_F(SaveFile, ReplacesTheFileALinkPointsTo) {
  Write(Path("target.zy"), "old");
  // The link's text is relative, so it resolves against the link's own directory, not the working
  // directory.
  ASSERT_EQ(symlink("target.zy", Path("link.zy").c_str()), 0);
  EXPECT_EQ(Save(Path("link.zy"), "new"), SaveResult::Saved);
  struct stat st {};
  lstat(Path("link.zy").c_str(), &st);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Read(Path("target.zy")), "new");
}

// Another user's link in a directory like /tmp is not followed, wherever the way to the
// file meets it: as the name, behind the user's own link, or as a directory on the way.
TEST_F(SaveFile, AnotherUsersLinkInASharedDirectoryIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user's takes the superuser to make";
  ASSERT_EQ(mkdir(Path("shared").c_str(), 01777), 0);
  // mkdir's mode is cut by the umask, so the write bits for everyone are set again here, beside
  // the sticky bit.
  chmod(Path("shared").c_str(), 01777);
  ASSERT_EQ(mkdir(Path("elsewhere").c_str(), 0755), 0);
  Write(Path("target.zy"), "old");
  // lchown changes the link itself; chown would follow it and hand over the target instead.
  auto linkAs = [&](uid_t owner, const std::string& to, const char* name) {
    ASSERT_EQ(symlink(to.c_str(), Path(name).c_str()), 0);
    ASSERT_EQ(lchown(Path(name).c_str(), owner, owner), 0);
  };
  constexpr uid_t Other = 54321;
  linkAs(Other, Path("target.zy"), "shared/doc.zy");
  linkAs(Other, Path("elsewhere"), "shared/folder");
  // own.zy leads to mine.zy and that to doc.zy; the first two belong to the superuser, so only the
  // last step can cause the refusal.
  linkAs(0, "doc.zy", "shared/mine.zy");
  linkAs(0, "shared/mine.zy", "own.zy");
  linkAs(0, Path("target.zy"), "shared/ok.zy");
  // The second name reaches the same link by way of dots. ok.zy shows that the link's owner
  // decides, not the shared directory alone.
  struct Case {
    const char* name;
    SaveResult result;
  } cases[] = {
      {"shared/doc.zy", SaveResult::WriteFailed},
      {"shared/../shared/./doc.zy", SaveResult::WriteFailed},
      {"own.zy", SaveResult::WriteFailed},
      {"shared/folder/new.zy", SaveResult::WriteFailed},
      {"shared/ok.zy", SaveResult::Saved},
  };
  for (const Case& c : cases) {  // the one that saves comes last
    EXPECT_EQ(Save(Path(c.name), "new"), c.result) << c.name;
    EXPECT_EQ(Read(Path("target.zy")), c.result == SaveResult::Saved ? "new" : "old") << c.name;
  }
  EXPECT_EQ(EntriesIn(Path("elsewhere")), 0);
}

// Putting a fresh file under the name one.zy would leave two.zy with the old bytes, so reading the
// second name proves the write went into the shared file.
TEST_F(SaveFile, WritesAHardLinkedFileInPlace) {
  Write(Path("one.zy"), "old");
  ASSERT_EQ(link(Path("one.zy").c_str(), Path("two.zy").c_str()), 0);
  EXPECT_EQ(Save(Path("one.zy"), "new"), SaveResult::Saved);
  EXPECT_EQ(Read(Path("two.zy")), "new");
}

// There is no skip for the superuser, who could open a 0444 file for writing, so the refusal has
// to hold for that user too.
TEST_F(SaveFile, RefusesWhatCannotBeCreated) {
  Write(Path("readonly.zy"), "old", 0444);
  mkdir(Path("sub").c_str(), 0755);
  mkfifo(Path("fifo").c_str(), 0644);  // nobody reads it: refused at once, not waited on
  for (const std::string& name :
       {Path("readonly.zy"), Path("sub"), Path("none/x.zy"), Path("fifo"), std::string()})
    EXPECT_EQ(Save(name, "new"), SaveResult::CannotCreate) << name;
  EXPECT_EQ(Read(Path("readonly.zy")), "old");
}

TEST_F(SaveFile, WritesADeviceInPlace) {
  EXPECT_EQ(Save("/dev/null", "bytes"), SaveResult::Saved);
}

TEST_F(SaveFile, AFullDiskLeavesTheOldFileWhole) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system takes the superuser";
  // The 65536 bytes saved below cannot fit into 16k, while the short old document does.
  ASSERT_EQ(mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=16k"), 0);
  Write(Path("doc.zy"), "the old document");
  EXPECT_EQ(Save(Path("doc.zy"), std::string(64 * 1024, 'x')), SaveResult::WriteFailed);
  EXPECT_EQ(Read(Path("doc.zy")), "the old document");
  EXPECT_EQ(EntriesIn(dir_), 1);  // no half-written file left behind
  EXPECT_EQ(Save(Path("new.zy"), std::string(64 * 1024, 'x')), SaveResult::WriteFailed);
  EXPECT_EQ(EntriesIn(dir_), 1);
  ASSERT_EQ(umount(dir_.c_str()), 0);
}

TEST_F(SaveFile, AReadOnlyFileSystemIsRefusedAndKeepsTheFile) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting takes the superuser";
  Write(Path("doc.zy"), "old");
  // A bind mount ignores the read-only flag when it is first made, so a second call remounts it.
  // doc.zy has to be written before that.
  ASSERT_EQ(mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr), 0);
  ASSERT_EQ(mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
  EXPECT_EQ(Save(Path("doc.zy"), "new"), SaveResult::CannotCreate);
  EXPECT_EQ(Save(Path("other.zy"), "new"), SaveResult::CannotCreate);
  EXPECT_EQ(Read(Path("doc.zy")), "old");
  ASSERT_EQ(umount(dir_.c_str()), 0);
}

// A folder held open: a new file takes only a free name, and nothing that another took
// meanwhile, a link that leads nowhere too, is replaced; one found there is replaced
// itself, a link too, never followed.
TEST_F(SaveFile, InAFolderHeldOpenANewFileTakesOnlyAFreeName) {
  int folder = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  // A null there says that the name was found free; otherwise it describes the entry that the save
  // may replace.
  auto save = [&](const char* name, const struct stat* there, const std::string& text) {
    return SaveFileInFolder(
        folder, name, Path(name), there,
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  };
  EXPECT_EQ(save("new.txt", nullptr, "new"), SaveResult::Saved);
  EXPECT_EQ(Read(Path("new.txt")), "new");
  ASSERT_EQ(symlink("nowhere", Path("dangling.txt").c_str()), 0);
  Write(Path("target.txt"), "precious");
  ASSERT_EQ(symlink("target.txt", Path("link.txt").c_str()), 0);
  for (const char* taken : {"new.txt", "dangling.txt", "link.txt"}) {
    // Cleared so that the EEXIST checked below cannot be left from an earlier call.
    errno = 0;
    EXPECT_EQ(save(taken, nullptr, "other"), SaveResult::WriteFailed) << taken;
    EXPECT_EQ(errno, EEXIST) << taken;
  }
  EXPECT_EQ(Read(Path("new.txt")), "new");
  EXPECT_EQ(EntriesIn(dir_), 4) << "no new file left beside them";

  // lstat describes the link itself, which is the entry to be replaced; stat would describe
  // target.txt.
  struct stat there {};
  ASSERT_EQ(lstat(Path("link.txt").c_str(), &there), 0);
  EXPECT_EQ(save("link.txt", &there, "replaced"), SaveResult::Saved);
  EXPECT_EQ(Read(Path("link.txt")), "replaced");
  EXPECT_EQ(Read(Path("target.txt")), "precious");
  EXPECT_TRUE(FlushFolder(folder));
  close(folder);
}

TEST_F(SaveFile, ADirectoryWhereNoFileCanBeMadeIsWrittenInPlace) {
  // Permissions bind only an ordinary user, so the save runs as one.
  Write(Path("doc.zy"), "old", 0666);
  chmod(dir_.c_str(), 0555);
  // Giving up the superuser's rights cannot be undone, so a child does it and the parent keeps
  // them. The child answers by exit code: 0 for both results as expected, 1 for a wrong one, 2 if
  // it could not change user. _exit keeps it from running the parent's exit handlers or flushing
  // copied buffers.
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    bool ok = Save(Path("doc.zy"), "new") == SaveResult::Saved &&
              Save(Path("x.zy"), "new") == SaveResult::CannotCreate;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Without write permission on the directory an ordinary user's TearDown could not delete the
  // file in it.
  chmod(dir_.c_str(), 0755);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Read(Path("doc.zy")), "new");
}

}  // namespace
