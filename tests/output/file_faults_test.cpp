// F7 where saving is hard: a full disk, no free inodes, hard links, a sticky directory,
// another user's file, links that lead nowhere, a disk that fails its writes; F8 of a
// huge file. The built editor saves as a user would, and the old file must come through
// whole whenever the new one could not be written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/run_program.h"
#include "editor_fixture.h"
#include "prompt_check.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;
const std::string Old = "ZYLK3\r\nold\r\n";
// "x" on one line, and 120 full lines: more than the small disks below hold.
const std::string Small = "x", SmallFile = "ZYLK3\r\nJ\r\n";
const std::string Big = Repeat(120, std::string(49, 'x') + "{Enter}");
const std::string Full = Repeat(299, std::string(49, 'x') + "{Enter}");

std::string Saved(const std::string& name) {
  return "   Saved " + name + " .. Press any key ... ";
}
std::string CannotSave(const std::string& name) {
  return "   Cannot save " + name + " ... Press any key ... ";
}
const std::string InvalidName = "   Invalid file name ... Press any key ... ";

bool Shell(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// The built editor, run in `dir`, types `document`, saves it under `name` and quits;
// `shot` pictures the message. As nobody, it runs a copy that nobody can reach.
RunResult SaveWithTheEditor(const std::string& dir, const std::string& name,
                            const std::string& document, const std::string& shot,
                            bool asNobody = false, const std::string& answer = "n") {
  RunOptions options{.Env = {{"ZYLK3_VIDEO", "headless"},
                             {"ZYLK3_ADAPTER", "vga"},
                             {"PATH", BuildDir() + ":/usr/bin:/bin"},
                             {"ZYLK3_KEYS", "n{Enter}" + document + "{F7}" + answer + name +
                                                "{Enter}{Snapshot:" + shot + "}{Enter}{Esc}y"}},
                     .Directory = dir};
  if (asNobody) {
    std::string bin = fs::path(shot).parent_path().string() + "/bin";
    if (!fs::exists(bin)) {
      fs::create_directory(bin);
      fs::copy_file(ProgramPath(), bin + "/zylk3");
      fs::copy_file(BuildDir() + "/zylk3.typ", bin + "/zylk3.typ");
      fs::permissions(bin, fs::perms::all);
    }
    options.Env["PATH"] = bin + ":/usr/bin:/bin";
    options.Program = "/usr/bin/setpriv";
    options.Args = {"--reuid=65534", "--regid=65534", "--clear-groups", bin + "/zylk3"};
  }
  return RunProgram(options);
}

class SaveFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    StartMainScreen(Vga16);  // the settings of the snapshots, for PromptShows
    dir_ = ScratchDir();
    shots_ = ScratchDir();
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(shots_, fs::perms::all);
  }
  void TearDown() override {
    for (const std::string& mount : mounts_) umount2(mount.c_str(), MNT_DETACH);
    if (!loop_.empty()) Shell("losetup -d " + loop_);
    fs::remove_all(dir_);
    fs::remove_all(shots_);
  }
  // A tmpfs of its own at `path`, with `options` (size, nr_inodes, mode).
  void MountSmallDisk(const std::string& path, const std::string& options) {
    fs::create_directories(path);
    ASSERT_EQ(mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()), 0) << options;
    mounts_.insert(mounts_.begin(), path);
  }
  // An ext4 of 32 MiB on a loop device at `disk`, its image on a tmpfs of `backing`
  // (the disk's real room); false when no loop device is to be had.
  bool MountExt4(const std::string& backing, const std::string& disk, const std::string& room) {
    MountSmallDisk(backing, "size=" + room);
    EXPECT_TRUE(Shell("truncate -s 32M " + backing + "/image && mkfs.ext4 -q -O ^has_journal " +
                      backing + "/image"));
    FILE* losetup = popen(("losetup -f --show " + backing + "/image").c_str(), "r");
    char device[64] = {};
    if (!fgets(device, sizeof device, losetup)) device[0] = 0;
    pclose(losetup);
    loop_ = std::string(device).substr(0, std::string(device).find('\n'));
    if (loop_.empty()) return false;
    fs::create_directories(disk);
    EXPECT_EQ(mount(loop_.c_str(), disk.c_str(), "ext4", 0, "errors=continue"), 0);
    mounts_.insert(mounts_.begin(), disk);
    return true;
  }
  // Saves and checks the message that the editor showed.
  void SaveShows(const std::string& name, const std::string& document, const std::string& message,
                 bool asNobody = false, const std::string& answer = "n") {
    std::string shot = shots_ + "/shot" + std::to_string(++runs_) + ".png";
    RunResult run =
        SaveWithTheEditor(runIn_.empty() ? dir_ : runIn_, name, document, shot, asNobody, answer);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(PromptShows(shot, message));
  }
  std::string dir_, shots_, loop_, runIn_;
  std::vector<std::string> mounts_;
  int runs_ = 0;
};

#define NEEDS_ROOT()                                                                 \
  do {                                                                               \
    if (geteuid() != 0) GTEST_SKIP() << "mounts and other users take the superuser"; \
  } while (false)

// A file that cannot be replaced by a new one is written over in place; on a disk too
// full for the new document, it stays as it was, and no stray file is left.
struct InPlaceCase {
  const char* name;
  const char* mountOptions;
  std::string file;  // the document's name in the small disk
  bool hardLink, asNobody;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) {
  *os << c.name;
}

class InPlace : public SaveFaults, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(InPlace, AFullDiskKeepsTheOldFileWhole) {
  NEEDS_ROOT();
  const InPlaceCase& c = GetParam();
  // The editor runs in the small disk, so that the longest name fits on the prompt row.
  std::string disk = dir_ + "/disk", name = c.file;
  MountSmallDisk(disk, c.mountOptions);
  runIn_ = disk;
  const std::string path = disk + "/" + name;
  WriteFile(path, Old);
  chmod(path.c_str(), 0666);
  if (c.hardLink) {
    ASSERT_EQ(link(path.c_str(), (disk + "/other.zy").c_str()), 0);
  }
  const int entries = c.hardLink ? 2 : 1;

  SaveShows(name, Big, CannotSave(name), c.asNobody);
  EXPECT_TRUE(ReadFile(path) == Old) << "the old file was changed";
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), entries);

  SaveShows(name, Small, Saved(name), c.asNobody);
  EXPECT_EQ(ReadFile(path), SmallFile);
  if (c.hardLink) {
    EXPECT_EQ(ReadFile(disk + "/other.zy"), SmallFile);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Saving, InPlace,
    ::testing::Values(
        InPlaceCase{"a_hard_link", "size=4k", "doc.zy", true, false},
        InPlaceCase{"no_free_inodes", "size=4k,nr_inodes=2", "doc.zy", false, false},
        InPlaceCase{"a_name_of_248_bytes", "size=4k", std::string(245, 'd') + ".zy", false, false},
        InPlaceCase{"a_directory_closed_to_the_user", "size=4k,mode=0755", "doc.zy", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFaults, ADiskThatFailsItsWritesIsNotSaved) {
  NEEDS_ROOT();
  // An ext4 on a loop device whose backing file lies on a small tmpfs, then filled: the
  // writes reach the page cache, and the disk refuses them when they are flushed.
  std::string backing = dir_ + "/backing", disk = dir_ + "/disk", name = disk + "/doc.zy";
  if (!MountExt4(backing, disk, "4m")) GTEST_SKIP() << "no loop device to be had";
  WriteFile(name, Old);
  ASSERT_EQ(link(name.c_str(), (disk + "/other.zy").c_str()), 0);  // written over in place
  sync();
  Shell("dd if=/dev/zero of=" + backing + "/fill bs=64k 2>/dev/null");
  // As printer code: enough blocks that some are sure to fall where the disk has no room.
  SaveShows(name, Full, CannotSave(name), false, "y");
}

// A file with an ACL and extended attributes keeps them, and its permission bits, on a
// file system that has them.
TEST_F(SaveFaults, AFileKeepsItsAclAndAttributes) {
  NEEDS_ROOT();
  std::string disk = dir_ + "/disk", name = disk + "/doc.zy";
  if (!MountExt4(dir_ + "/backing", disk, "40m")) GTEST_SKIP() << "no loop device to be had";
  WriteFile(name, Old);
  chmod(name.c_str(), 0644);
  ASSERT_TRUE(
      Shell("setfacl -m u:nobody:rw " + name + " && setfattr -n user.origin -v diskette " + name));
  auto described = [&] {
    FILE* out = popen(("getfacl -cp " + name + " && getfattr -d " + name +
                       " | grep -v '^#' && stat -c %a " + name)
                          .c_str(),
                      "r");
    std::string text;
    for (char line[256]; fgets(line, sizeof line, out);) text += line;
    pclose(out);
    return text;
  };
  std::string before = described();
  ASSERT_NE(before.find("user:nobody:rw-"), std::string::npos) << before;
  ASSERT_NE(before.find("user.origin=\"diskette\""), std::string::npos) << before;
  SaveShows(name, Small, Saved(name));
  EXPECT_EQ(ReadFile(name), SmallFile);
  EXPECT_EQ(described(), before);
}

TEST_F(SaveFaults, AStickyDirectoryTakesTheFileInPlace) {
  NEEDS_ROOT();
  // Like /tmp: anyone may make files, only a file's owner may replace it.
  fs::permissions(dir_, fs::perms::all | fs::perms::sticky_bit);
  std::string name = dir_ + "/doc.zy";
  WriteFile(name, Old);
  chmod(name.c_str(), 0666);
  SaveShows(name, Small, Saved(name), true);
  EXPECT_EQ(ReadFile(name), SmallFile);
  struct stat st {};
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
}

// F7 follows the user's own link into its target, as editors do; but in a directory
// like /tmp, a link that another user made (neither the user nor the directory's
// owner) is the trap of a link planted under the document's name, and is not followed.
TEST_F(SaveFaults, ASharedDirectoryKeepsAnotherUsersLinkUnfollowed) {
  NEEDS_ROOT();
  constexpr unsigned Owner = Stranger + 1;
  fs::permissions(dir_, fs::perms::all | fs::perms::sticky_bit);
  ASSERT_EQ(chown(dir_.c_str(), Owner, Owner), 0);
  const std::string target = shots_ + "/target.zy", link = dir_ + "/doc.zy";
  struct Case {
    unsigned linkOwner;
    bool typed, followed;  // the name typed at F7, or the command line's saved back
  } cases[] = {
      {0, false, true}, {Owner, false, true}, {Stranger, false, false}, {Stranger, true, false}};
  for (const Case& c : cases) {
    WriteFile(target, Old);
    chmod(target.c_str(), 0600);
    fs::remove(link);
    if (c.linkOwner == 0)
      fs::create_symlink(target, link);
    else
      ASSERT_TRUE(LinkAs(c.linkOwner, target, link));
    std::string shot = shots_ + "/shot" + std::to_string(++runs_) + ".png";
    RunResult run =
        RunProgram({.Env = {{"ZYLK3_VIDEO", "headless"},
                            {"ZYLK3_ADAPTER", "vga"},
                            {"PATH", BuildDir() + ":/usr/bin:/bin"},
                            {"ZYLK3_KEYS", "n{Enter}x{F7}n" + std::string(c.typed ? "doc.zy" : "") +
                                               "{Enter}{Snapshot:" + shot + "}{Enter}{Esc}y"}},
                    .Directory = dir_,
                    .Args = {"doc.zy"}});
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(PromptShows(shot, c.followed ? Saved("doc.zy") : CannotSave("doc.zy")))
        << c.linkOwner;
    EXPECT_EQ(ReadFile(target), c.followed ? "ZYLK3\r\nJld\r\n" : Old) << c.linkOwner;
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

TEST_F(SaveFaults, AnotherUsersFileKeepsItsOwner) {
  NEEDS_ROOT();
  std::string name = dir_ + "/doc.zy";
  WriteFile(name, Old);
  ASSERT_EQ(chown(name.c_str(), Nobody, Nobody), 0);
  chmod(name.c_str(), 0640);
  SaveShows(name, Small, Saved(name));
  EXPECT_EQ(ReadFile(name), SmallFile);
  struct stat st {};
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, Nobody);
  EXPECT_EQ(st.st_gid, Nobody);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SaveFaults, ALinkThatLeadsNowhereStaysALink) {
  // One to a drive not mounted, and one round in a loop.
  for (const auto& [link, target] :
       {std::pair<std::string, std::string>{"gone.zy", "/no-such-drive/letter.zy"},
        {"loop.zy", "loop2.zy"},
        {"loop2.zy", "loop.zy"}})
    ASSERT_EQ(symlink(target.c_str(), (dir_ + "/" + link).c_str()), 0);
  for (const char* link : {"gone.zy", "loop.zy"}) {
    std::string name = dir_ + "/" + link;
    SaveShows(name, Small, InvalidName);
    EXPECT_TRUE(fs::is_symlink(name)) << link;
  }
  EXPECT_EQ(fs::read_symlink(dir_ + "/gone.zy"), "/no-such-drive/letter.zy");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);
}

// Larger than any document, it is refused before a byte of it is read.
TEST_F(SaveFaults, AHugeFileOfZerosIsRefusedAtOnce) {
  std::string name = dir_ + "/zeros";
  WriteFile(name, "");
  ASSERT_EQ(truncate(name.c_str(), 10LL << 30), 0);
  std::string shot = shots_ + "/shot.png";
  RunOptions options{
      .Env = {{"ZYLK3_VIDEO", "headless"},
              {"ZYLK3_ADAPTER", "vga"},
              {"PATH", BuildDir() + ":/usr/bin:/bin"},
              {"ZYLK3_KEYS", "n{Enter}{F8}zeros{Enter}{Snapshot:" + shot + "}{Enter}{Esc}y"}},
      .Directory = dir_};
  // Reading all of it takes half a minute; a run that does is cut short, and fails.
  RunResult run = FinishProgram(StartProgram(options), std::chrono::seconds(10));
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(PromptShows(shot, "   Cannot read zeros ... Press any key "));
}

}  // namespace
