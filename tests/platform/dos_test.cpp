/*
 * Exercises the layer that gives the program DOS file names, file handles and environment
 * variables on a Unix host. The HostFiles tests work on real files in a temporary directory, which
 * must be the working directory because most names they use are relative. The environment tests
 * set host variables and read them back by DOS rules. The last test puts a FakeDosView in the
 * host's place through ScopedDosView, and checks that the same calls answer from it and that
 * leaving each scope brings back the view before it.
 */
#include "platform/dos/dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/dos/dos_host.h"
#include "platform/dos/dos_view.h"
#include "platform/runtime.h"
#include "support/fake_dos_view.h"
#include "support/program_start.h"

namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so the file is flushed and closed by the end of the statement, and
// the next line can already read it.
void WriteFile(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// A directory of its own, made the working directory for the test:
//   docs/Letter.ZY  Report.TXT  NOTES.TXT  Notes.txt  other  link -> Report.TXT
//   prog -> this test program  fifo
class HostFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zylk3-dos-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, hence the modifiable string.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The temporary directory may itself be reached through a link; the resolved path is what the
    // working directory and /proc report, and the tests compare against those.
    root_ = fs::canonical(pattern);
    fs::create_directory(root_ / "docs");
    WriteFile(root_ / "docs" / "Letter.ZY", "letter");
    WriteFile(root_ / "Report.TXT", std::string(40, 'r'));
    WriteFile(root_ / "NOTES.TXT", "upper");
    // Differs from the file above in case alone, so the host's file system must tell cases apart.
    WriteFile(root_ / "Notes.txt", "mixed");
    WriteFile(root_ / "other", "another program");
    fs::create_symlink("Report.TXT", root_ / "link");
    // Linked to the running test binary, because a name ending in .EXE maps to a file without the
    // ending only if that file is this program.
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), root_ / "prog");
    ASSERT_EQ(mkfifo((root_ / "fifo").c_str(), 0600), 0);
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override {
    // Goes back first, so that the process is not left in a directory that has been removed.
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

  // The fixture's directory the DOS way: C:\TMP\ZYLK3-DOS-1A2B3C, in the case it has.
  std::string DosRoot() const {
    std::string name = "C:" + root_.string();
    for (char& c : name)
      if (c == '/') c = '\\';
    return name;
  }

  fs::path root_, previous_;
};

// Each part of a name is matched without regard to case, but an exact match wins. Among several
// others the first in byte order is taken: notes.txt finds NOTES.TXT, as O (79) sorts before o
// (111). Where a part is missing, the rest stays as typed with its slashes turned, so
// missing\report.txt does not pick up Report.TXT. Drives other than C have no host path.
TEST_F(HostFiles, DosNamesMapOntoHostPaths) {
  struct Case {
    // A std::string, since one case has a zero byte inside and passes its length of 11.
    std::string name, path;
  } cases[] = {
      {"docs\\letter.zy", "docs/Letter.ZY"},
      {"DOCS\\LETTER.ZY", "docs/Letter.ZY"},
      {"docs/Letter.ZY", "docs/Letter.ZY"},
      {"c:docs\\letter.zy", "docs/Letter.ZY"},
      {DosRoot() + "\\DOCS\\letter.zy", root_.string() + "/docs/Letter.ZY"},
      {root_.string() + "/docs/LETTER.zy", root_.string() + "/docs/Letter.ZY"},
      {"report.txt", "Report.TXT"},
      {"notes.txt", "NOTES.TXT"},  // both match; the first in byte order
      {"Notes.txt", "Notes.txt"},  // exists as written
      {"NEW.ZY", "NEW.ZY"},
      {"missing\\report.txt", "missing/report.txt"},
      {"docs\\..\\REPORT.TXT", "docs/../Report.TXT"},
      {".\\DOCS\\", "./docs/"},
      {"docs\\\\letter.zy", "docs/Letter.ZY"},
      {"PROG.EXE", "prog"},
      {"prog.exe", "prog"},
      {"OTHER.EXE", "OTHER.EXE"},  // a file of that name, but not this program
      {"PROG.EXE\\", "PROG.EXE/"},
      {".EXE", ".EXE"},
      {"C:\\", "/"},
      {"\\", "/"},
      {"C:", "."},
      {"D:\\report.txt", ""},
      {"a:REPORT.TXT", ""},
      {std::string("Report\0.TXT", 11), ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPathOf(c.name), c.path) << c.name;
}

// Links are followed: LINK and prog.exe lead to regular files and count, while directories and the
// fifo do not.
TEST_F(HostFiles, OnlyRegularFilesExist) {
  struct Case {
    std::string name;
    bool exists;
  } cases[] = {
      {"REPORT.TXT", true}, {"docs\\letter.zy", true}, {"LINK", true},     {"prog.exe", true},
      {"docs", false},      {"DOCS\\", false},         {"fifo", false},    {"other.exe", false},
      {"new.zy", false},    {"D:\\REPORT.TXT", false}, {DosRoot(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(DosFileExists(c.name), c.exists) << c.name;
}

TEST_F(HostFiles, RecordsReadInFullUntilTheEnd) {
  DosFile file;
  ASSERT_EQ(file.OpenForReading("report.txt"), 0);
  // The file has 40 bytes, so records of 15 come as 15, 15 and 10, and then 0 marks the end.
  std::uint8_t record[15];
  EXPECT_EQ(file.Read(record, 15), 15);
  EXPECT_EQ(record[0], 'r');
  EXPECT_EQ(file.Read(record, 15), 15);
  EXPECT_EQ(file.Read(record, 15), 10);
  EXPECT_EQ(file.Read(record, 15), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Close(), DosInvalidHandle);
  // Read returns a byte count or a negated error code, whereas Close returns the code itself as a
  // positive number.
  EXPECT_EQ(file.Read(record, 15), -DosInvalidHandle);
}

// A missing last part is "file not found"; a path that runs through a file, or names another
// drive, is "path not found".
TEST_F(HostFiles, OpeningReportsDosErrors) {
  struct Case {
    std::string name;
    int result;
  } cases[] = {
      {"notes.txt", 0},
      {"new.zy", DosFileNotFound},
      {"report.txt\\x", DosPathNotFound},
      {"D:\\REPORT.TXT", DosPathNotFound},
      {"docs", DosAccessDenied},
      {"fifo", DosAccessDenied},  // refused at once, not waited on for a writer
  };
  for (const Case& c : cases) {
    DosFile file;
    EXPECT_EQ(file.OpenForReading(c.name), c.result) << c.name;
    // A failed open must leave no handle behind.
    EXPECT_EQ(file.IsOpen(), c.result == 0) << c.name;
  }
}

TEST_F(HostFiles, AFileOpensForReadingOnly) {
  // Without write permission, an open that asked for writing would be refused to an ordinary user.
  chmod("Report.TXT", 0444);
  DosFile file;
  ASSERT_EQ(file.OpenForReading("REPORT.TXT"), 0);
  // Opened again, the file gives up the first and starts at the beginning.
  std::uint8_t bytes[8];
  ASSERT_EQ(file.OpenForReading("NOTES.TXT"), 0);
  // Asks for 8 bytes and gets the 5 the file has, which shows that reading restarted in the new
  // file.
  ASSERT_EQ(file.Read(bytes, 8), 5);
  EXPECT_EQ(std::string(bytes, bytes + 5), "upper");
  std::string fd = "/proc/self/fd/";
  // On Linux this directory holds a link for each descriptor the process has open, which reveals
  // both the mode of the second file and whether the first was closed.
  for (const fs::directory_entry& entry : fs::directory_iterator(fd)) {
    std::error_code error;
    // The error overload keeps a descriptor whose link cannot be read from throwing.
    if (fs::read_symlink(entry.path(), error) == root_ / "NOTES.TXT") {
      std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
      std::string key;
      int flags = 0;
      while (info >> key && key != "flags:") info.ignore(1 << 10, '\n');
      // The kernel prints these flags in octal; read as decimal, the bits tested below would be
      // meaningless.
      info >> std::oct >> flags;
      EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
      // Set so that a program started from this one does not inherit the open file.
      EXPECT_NE(flags & O_CLOEXEC, 0);
    }
    EXPECT_NE(fs::read_symlink(entry.path(), error), root_ / "Report.TXT");
  }
}

TEST_F(HostFiles, TheCurrentDirectoryIsTheWorkingDirectory) {
  EXPECT_EQ(DosCurrentDrive(), 'C');
  // The directory comes without its leading backslash, so the drive and root are put before it to
  // make a full name.
  EXPECT_EQ("C:\\" + DosCurrentDirectory('C'), DosRoot());
  EXPECT_EQ(DosCurrentDirectory('c'), DosCurrentDirectory('C'));
  EXPECT_EQ(DosCurrentDirectory('D'), "");
  fs::current_path("/");
  EXPECT_EQ(DosCurrentDirectory('C'), "");
}

// Colons become semicolons, slashes turn, and an absolute entry gains C:. An empty entry means the
// current directory and becomes a dot, so ":/bin::" with its four entries gives ".;C:\bin;.;.".
TEST(DosEnvironment, PathComesTheDosWay) {
  struct Case {
    // A null pointer stands for an unset variable, which differs from one set to nothing.
    const char* host;
    std::string dos;
  } cases[] = {
      {"/usr/local/bin:/usr/bin:/bin", "C:\\usr\\local\\bin;C:\\usr\\bin;C:\\bin"},
      {"/opt/zylk3/:bin:tools/x", "C:\\opt\\zylk3\\;bin;tools\\x"},
      {":/bin::", ".;C:\\bin;.;."},
      {"/", "C:\\"},
      {"", "."},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    ScopedSetting path("PATH", c.host);
    EXPECT_EQ(DosGetEnv("PATH"), c.dos) << (c.host ? c.host : "(unset)");
    EXPECT_EQ(DosGetEnv("path"), c.dos);
  }
}

TEST(DosEnvironment, NamesAreLookedUpInUpperCase) {
  ScopedSetting upper("ZYLK3_DOS_TEST", "C:/x\\y");
  // Names are raised to upper case before the lookup, so a host variable in lower case cannot be
  // reached.
  ScopedSetting lower("zylk3_dos_lower", "hidden");
  EXPECT_EQ(DosGetEnv("zylk3_dos_test"), "C:/x\\y");  // only PATH is converted
  EXPECT_EQ(DosGetEnv("Zylk3_Dos_Test"), "C:/x\\y");
  EXPECT_EQ(DosGetEnv("zylk3_dos_lower"), "");
  EXPECT_EQ(DosGetEnv("ZYLK3_DOS_NONE"), "");
  // The variable's entry, name and value together, begins with just this text, yet a name
  // containing an equals sign must match nothing.
  EXPECT_EQ(DosGetEnv("ZYLK3_DOS_TEST=C:"), "");
  EXPECT_EQ(DosGetEnv(""), "");
}

TEST(FakeDos, StandsInForTheHostWhileInPlace) {
  FakeDosView dos;
  dos.Environment["PATH"] = "C:\\BIN;;C:\\ZYLK";
  dos.Drive = 'D';
  dos.Directory = "WORK";
  dos.AddFile("C:\\ZYLK\\ZYLK3.EXE", "");
  // A relative name belongs to the fake's current directory: the lookups below find it as
  // D:\WORK\ZYLK3.TYP. Its 20 characters give records of 15 and 5, the first ending in e.
  dos.AddFile("zylk3.typ", "0123456789abcdefghij");
  // Such a file opens without error, and the failure shows only at the first read.
  dos.AddUnreadableFile("D:\\BAD.TYP");
  std::string hostDirectory = DosCurrentDirectory('C');
  {
    ScopedDosView scoped(dos);
    EXPECT_EQ(DosGetEnv("path"), "C:\\BIN;;C:\\ZYLK");
    EXPECT_EQ(DosGetEnv("HOME"), "");
    EXPECT_EQ(DosCurrentDrive(), 'D');
    EXPECT_EQ(DosCurrentDirectory('d'), "WORK");
    EXPECT_EQ(DosCurrentDirectory('C'), "");
    EXPECT_TRUE(DosFileExists("c:\\zylk\\zylk3.exe"));
    // Looked for in D:\WORK, not in C:\ZYLK where the file is: the existence check does not search
    // PATH.
    EXPECT_FALSE(DosFileExists("ZYLK3.EXE"));
    EXPECT_FALSE(DosFileExists("C:\\ZYLK"));
    EXPECT_TRUE(DosFileExists("\\WORK\\ZYLK3.TYP"));

    DosFile file;
    std::uint8_t record[15];
    ASSERT_EQ(file.OpenForReading("D:\\work\\ZYLK3.TYP"), 0);
    EXPECT_EQ(file.Read(record, 15), 15);
    EXPECT_EQ(record[14], 'e');
    EXPECT_EQ(file.Read(record, 15), 5);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.OpenForReading("C:\\ZYLKzylk3.typ"), DosFileNotFound);
    ASSERT_EQ(file.OpenForReading("\\bad.typ"), 0);
    EXPECT_EQ(file.Read(record, 15), -DosAccessDenied);

    // The inner view hides the outer one completely: it has its own drive C and does not fall back
    // on the outer PATH.
    FakeDosView inner;
    {
      ScopedDosView nested(inner);
      EXPECT_EQ(DosCurrentDrive(), 'C');
      EXPECT_EQ(DosGetEnv("PATH"), "");
    }
    EXPECT_EQ(DosCurrentDrive(), 'D');
  }
  EXPECT_EQ(DosCurrentDrive(), 'C');
  // Compared with the value taken before the fake was in place, to show that the host answers
  // again.
  EXPECT_EQ(DosCurrentDirectory('C'), hostDirectory);
}

}  // namespace
