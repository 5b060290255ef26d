/*
 * Looks for the program as DOS does, in the current directory and then along PATH, and turns the
 * name found into an absolute one. Each test fills a fake DOS view with a current directory,
 * variables and files, and installs it through a scoped object before any lookup is made. The name
 * from FindProgramFile may be relative to the current directory, so AbsoluteName has to run under
 * the same view.
 */
#include "platform/dos/program_search.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos.h"
#include "support/fake_dos_view.h"

namespace {

// The directory is written without drive or leading backslash, so an empty one is the root. The
// last field ends in a backslash, ready for a file name to be added.
struct SearchCase {
  const char* name;
  const char* directory;  // current directory of C:
  const char* path;       // nullptr: no PATH at all
  const char* program;    // where ZYLK3.EXE lies
  const char* fontDirectory;
};

class ProgramSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ProgramSearch, FindsTheProgramAndItsDirectory) {
  const SearchCase& c = GetParam();
  FakeDosView dos;
  dos.Directory = c.directory;
  if (c.path) dos.Environment["PATH"] = c.path;
  dos.AddFile(c.program, "");
  ScopedDosView scoped(dos);
  std::string found = FindProgramFile(DosGetEnv("PATH"));
  ASSERT_FALSE(found.empty());
  std::string absolute = AbsoluteName(found);
  EXPECT_EQ(absolute.substr(0, absolute.rfind('\\') + 1), c.fontDirectory);
}

// Two entries are easily confused: an empty one means the root, while a bare C: means the current
// directory of that drive. The row names become test names, in which the framework allows letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Places, ProgramSearch,
    ::testing::Values(
        SearchCase{"current_directory_without_PATH", "ZYLK", nullptr, "C:\\ZYLK\\ZYLK3.EXE",
                   "C:\\ZYLK\\"},
        SearchCase{"the_root", "", nullptr, "C:\\ZYLK3.EXE", "C:\\"},
        SearchCase{"along_PATH", "WORK", "C:\\BIN;C:\\ZYLK", "C:\\ZYLK\\ZYLK3.EXE", "C:\\ZYLK\\"},
        SearchCase{"entry_with_backslash", "WORK", "C:\\ZYLK\\", "C:\\ZYLK\\ZYLK3.EXE",
                   "C:\\ZYLK\\"},
        SearchCase{"empty_entry_is_the_root", "WORK", "C:\\BIN;;C:\\X", "C:\\ZYLK3.EXE", "C:\\"},
        SearchCase{"empty_first_entry", "WORK", ";C:\\X", "C:\\ZYLK3.EXE", "C:\\"},
        SearchCase{"relative_entry", "WORK\\SUB", "..\\..\\ZYLK", "C:\\ZYLK\\ZYLK3.EXE",
                   "C:\\ZYLK\\"},
        SearchCase{"dot_entry", "ZYLK", ".", "C:\\ZYLK\\ZYLK3.EXE", "C:\\ZYLK\\"},
        SearchCase{"lower_case_entry", "WORK", "c:\\zylk\\.\\bin\\..", "C:\\ZYLK\\ZYLK3.EXE",
                   "C:\\ZYLK\\"},
        SearchCase{"drive_entry", "WORK", "C:", "C:\\WORK\\ZYLK3.EXE", "C:\\WORK\\"}),
    [](const auto& info) { return std::string(info.param.name); });

// Near misses: the right name in a directory that is not searched, and another name in the current
// directory. The answer is an empty string.
TEST(ProgramSearch, GivesNothingWhenTheProgramIsElsewhere) {
  FakeDosView dos;
  dos.Directory = "WORK";
  dos.Environment["PATH"] = "C:\\BIN;C:\\ZYLK;";
  dos.AddFile("C:\\ELSE\\ZYLK3.EXE", "");
  dos.AddFile("C:\\WORK\\ZYLK4.EXE", "");
  ScopedDosView scoped(dos);
  EXPECT_EQ(FindProgramFile(DosGetEnv("PATH")), "");
  EXPECT_EQ(FindProgramFile(""), "");
}

TEST(AbsoluteName, NeverGoesAboveTheRoot) {
  FakeDosView dos;
  dos.Directory = "A\\B";
  ScopedDosView scoped(dos);
  // Two steps up from A\B reach the root, and the third stays there.
  EXPECT_EQ(AbsoluteName("..\\..\\..\\X.EXE"), "C:\\X.EXE");
  EXPECT_EQ(AbsoluteName("d:\\tools\\.\\x.exe"), "D:\\TOOLS\\X.EXE");
  // A drive other than the current one does not borrow the directory A\B.
  EXPECT_EQ(AbsoluteName("d:x.exe"), "D:\\X.EXE");
  EXPECT_EQ(AbsoluteName("x.exe"), "C:\\A\\B\\X.EXE");
  // Written in its own letters the name still leads where it was found.
  EXPECT_EQ(FullName("..\\Bin\\zylk3.exe"), "C:\\A\\Bin\\zylk3.exe");
}

}  // namespace
