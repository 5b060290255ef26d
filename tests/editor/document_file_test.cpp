// F7 and F8 through the editor's own keys: what each file does to the document, and
// the message the prompt row shows.
#include "editor/document_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/run_program.h"
#include "editor/prompts.h"
#include "editor_fixture.h"
#include "output/printing.h"
#include "platform/video/framebuffer.h"
#include "prompt_check.h"

namespace {

namespace fs = std::filesystem;

// The document that stands in the editor before each file is tried. The cursor is moved off the
// end of the text, so a refusal that shifts it or loses a line can be noticed.
const std::string Before = "abc{Enter}de{Enter}f{Left}";  // three lines, cursor on line 3, column 1
const std::vector<std::string> BeforeLines{"abc", "de", "f"};

struct RetrieveCase {
  const char* name;
  std::string contents;  // the file's bytes; "" with `kind` for what is not a file
  enum Kind { File, Missing, Fifo, Directory } kind;
  std::string message;  // with NAME for the name typed; empty: no message, retrieved
  // Left empty, it means that the document from before must still be there. That differs from
  // {""}, a retrieved document of one empty line.
  std::vector<std::string> after;
};

// A file of n lines with one glyph each. The byte '"' is 34, that is glyph 2 + 32, the letter a.
std::string Lines(int n) {
  std::string file = "ZYLK3\r\n";
  for (int i = 0; i < n; ++i) file += "\"\r\n";
  return file;
}

void PrintTo(const RetrieveCase& c, std::ostream* os) {
  *os << c.name;
}

class Retrieve : public ::testing::TestWithParam<RetrieveCase> {};

// Puts a file, a pipe, a directory or nothing under the name, retrieves it over a known document
// and checks which of the two is there afterwards. A refusal must leave text and cursor as they
// were; a success puts the cursor at the top.
TEST_P(Retrieve, ReplacesTheDocumentOnlyWithAWholeDocument) {
  const RetrieveCase& c = GetParam();
  std::string dir = ScratchDir(), name = dir + "/doc.zy", snapshot = dir + "/prompt.png";
  if (c.kind == RetrieveCase::File) WriteFile(name, c.contents);
  // Nobody writes to this pipe, so a plain open for reading would block and the test would hang.
  if (c.kind == RetrieveCase::Fifo) mkfifo(name.c_str(), 0644);
  if (c.kind == RetrieveCase::Directory) fs::create_directory(name);
  StartMainScreen(Vga16);
  std::string keys = Before + "{F8}" + name + "{Enter}";
  // The message waits for a key, so the picture is taken before the Enter that dismisses it.
  // Without a message that Enter would reach the document and split a line.
  if (!c.message.empty()) keys += "{Snapshot:" + snapshot + "}{Enter}";
  EditRun run = RunEditLoop(keys);
  EXPECT_EQ(run.ExitCode, 124);
  EXPECT_EQ(DocumentLines(), c.after.empty() ? BeforeLines : c.after);
  EXPECT_TRUE(PageMatchesDocument());
  if (c.message.empty()) {
    EXPECT_EQ(State.CurrentLine, 1);
    EXPECT_EQ(State.ScreenRow, 1);
    EXPECT_EQ(State.CursorColumn, 1);
    return;
  }
  EXPECT_EQ(State.CurrentLine, 3);
  EXPECT_EQ(State.ScreenRow, 3);
  EXPECT_EQ(State.CursorColumn, 1);
  std::string message = c.message;
  // Each message in the table must contain NAME: if it were missing, replace would throw because
  // find returns npos.
  message.replace(message.find("NAME"), 4, name);
  EXPECT_TRUE(PromptShows(snapshot, message));
}

const std::string NotFormat = "   File NAME not correct format ... Press any key ";

// In the first case '!' is 33 and '$' is 36, glyphs 1 and 4, which read as "Ab". The limit is
// tested from both sides: 300 lines are taken, 301 refused.
INSTANTIATE_TEST_SUITE_P(
    Files, Retrieve,
    ::testing::Values(
        RetrieveCase{"a_document", "ZYLK3\r\n!$\r\n\r\n", RetrieveCase::File, "", {"Ab", ""}},
        RetrieveCase{"the_magic_alone", "ZYLK3\r\n", RetrieveCase::File, "", {""}},
        RetrieveCase{"three_hundred_lines", Lines(300), RetrieveCase::File, "",
                     std::vector<std::string>(300, "a")},
        RetrieveCase{"an_empty_file", "", RetrieveCase::File, NotFormat, {}},
        RetrieveCase{
            "the_magic_in_lower_case", "zylk3\r\n!\r\n", RetrieveCase::File, NotFormat, {}},
        RetrieveCase{"printer_code", "\x1bL\x0c\x01\x02\r\n", RetrieveCase::File, NotFormat, {}},
        RetrieveCase{
            "a_byte_that_is_no_glyph", "ZYLK3\r\n!\x07!\r\n", RetrieveCase::File, NotFormat, {}},
        RetrieveCase{"too_many_lines",
                     Lines(301),
                     RetrieveCase::File,
                     "   File NAME has more than 300 lines ... Press any key ",
                     {}},
        RetrieveCase{"no_such_file",
                     "",
                     RetrieveCase::Missing,
                     "   Cannot find NAME ... Press any key  ",
                     {}},
        RetrieveCase{"a_directory",
                     "",
                     RetrieveCase::Directory,
                     "   Cannot find NAME ... Press any key  ",
                     {}},
        RetrieveCase{
            "a_pipe", "", RetrieveCase::Fifo, "   Cannot read NAME ... Press any key ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Retrieve, AnEmptyNameFindsNothing) {
  StartMainScreen(Vga16);
  std::string snapshot = ScratchDir() + "/prompt.png";
  // With no name typed, the message has nothing between its two spaces.
  EditRun run = RunEditLoop(Before + "{F8}{Enter}{Snapshot:" + snapshot + "}{Enter}");
  EXPECT_EQ(DocumentLines(), BeforeLines);
  EXPECT_TRUE(PromptShows(snapshot, "   Cannot find  ... Press any key  "));
}

TEST(Retrieve, DrawsTheFirstPageOnly) {
  std::string dir = ScratchDir(), name = dir + "/doc.zy";
  std::string file = "ZYLK3\r\n";
  // Line i is i characters long, so no two lines look alike and a page drawn from the wrong line
  // would show.
  for (int i = 1; i <= 40; ++i) file += std::string(static_cast<std::size_t>(i), '"') + "\r\n";
  WriteFile(name, file);
  StartMainScreen(Vga16);
  RunEditLoop(Before + "{F8}" + name + "{Enter}");
  EXPECT_EQ(State.LineCount, 40);
  EXPECT_TRUE(PageMatchesDocument());
}

// What the page will not show is told before the page is shown, and a key then shows
// the document as the format reads it; a Ctrl-Z that only line ends follow loses nothing.
TEST(Retrieve, SaysWhenTheFileIsNotShownWhole) {
  // The field told says whether the message must appear. In the first case 60 glyphs are cut to
  // the 49 a line holds, and the last line counts although no line end follows it.
  struct Case {
    std::string contents;
    bool told;
    std::vector<std::string> after;
  } cases[] = {
      {"ZYLK3\r\n" + std::string(60, '"') + "\r\n$", true, {std::string(49, 'a'), "b"}},
      {"ZYLK3\r\n!\r\n\x1a!$\r\n", true, {"A"}},
      {"ZYLK3\r\n!\r\n\x1a", false, {"A"}},
      {"ZYLK3\r\n!\r\n\x1a\r\n\x1a", false, {"A"}},
      {"ZYLK3\r\n" + std::string(49, '"') + "\r\n", false, {std::string(49, 'a')}},
  };
  for (const Case& c : cases) {
    std::string dir = ScratchDir(), name = dir + "/doc.zy", told = dir + "/told.png";
    WriteFile(name, c.contents);
    StartMainScreen(Vga16);
    // Where the message appears, {Home} is the key that dismisses it. Where it does not, the
    // cursor is already in column 1 and the key changes nothing, so one script serves both.
    RunEditLoop(Before + "{F8}" + name + "{Enter}{Snapshot:" + told + "}{Home}");
    EXPECT_EQ(DocumentLines(), c.after) << c.contents;
    EXPECT_TRUE(PageMatchesDocument()) << c.contents;
    if (c.told) {
      EXPECT_TRUE(PromptShows(told, "   File " + name + " not shown whole ... Press any key "))
          << c.contents;
    } else {
      // The name is kept without its directory.
      EXPECT_EQ(State.DocumentName, "doc.zy") << "retrieved at once: " << c.contents;
    }
  }
}

struct SaveRun {
  EditRun Run;
  std::string Snapshot;
};

// Starts the editor afresh, types the document and saves it with F7. The answer, n for a document
// or Y for printer code, is typed before the name. The picture is taken while the message still
// waits for its key, and it goes into a directory of its own, away from the file being saved.
SaveRun Save(const std::string& name, const std::string& answer,
             const std::string& document = Before) {
  SaveRun save;
  save.Snapshot = ScratchDir() + "/prompt.png";
  StartMainScreen(Vga16);
  save.Run = RunEditLoop(document + "{F7}" + answer + name + "{Enter}{Snapshot:" + save.Snapshot +
                         "}{Enter}");
  return save;
}

TEST(Save, WritesTheDocumentAndSaysSo) {
  std::string name = ScratchDir() + "/doc.zy";
  // The file already exists with other contents, so saving has to replace it whole.
  WriteFile(name, "an older file");
  SaveRun save = Save(name, "n");
  // Each byte is the glyph number + 32: a is 2 and gives '"', b is 4 and gives '$', d is 10 and
  // gives '*'.
  EXPECT_EQ(ReadFile(name), "ZYLK3\r\n\"$B\r\n*,\r\nH\r\n");
  EXPECT_TRUE(PromptShows(save.Snapshot, "   Saved " + name + " .. Press any key ... "));
  EXPECT_EQ(DocumentLines(), BeforeLines);
  EXPECT_EQ(State.CurrentLine, 3);
  EXPECT_EQ(State.CursorColumn, 1);
}

TEST(Save, AsPrinterCode) {
  std::string name = ScratchDir() + "/doc.prn";
  Save(name, "Y", "ab");
  std::string expected;
  for (char k : std::string("ab")) {
    // Each glyph becomes a command of 16 bytes, so "ab" makes 2 * 16 + 2 = 34 bytes. The file has
    // neither the first line of a document nor the margin that F6 prints.
    std::array<std::uint8_t, 16> command = GlyphCommand(State.KeyToGlyph[static_cast<KeyCode>(k)]);
    expected.append(command.begin(), command.end());
  }
  EXPECT_EQ(ReadFile(name), expected + "\r\n");
}

TEST(Save, ANewDocumentIsNineBytes) {
  std::string name = ScratchDir() + "/new.zy";
  Save(name, "n", "");
  // Seven bytes for the first line and two for the line end of the single empty line.
  EXPECT_EQ(ReadFile(name), "ZYLK3\r\n\r\n");
}

TEST(Save, RefusesWhatCannotBeWritten) {
  std::string dir = ScratchDir();
  WriteFile(dir + "/readonly.zy", "kept");
  chmod((dir + "/readonly.zy").c_str(), 0444);
  // A write-protected file, a path through a directory that does not exist, a directory itself and
  // an empty name all have to give the same message.
  for (const std::string& name :
       {dir + "/readonly.zy", dir + "/no/such/dir/x.zy", dir, std::string()}) {
    SaveRun save = Save(name, "n");
    EXPECT_TRUE(PromptShows(save.Snapshot, "   Invalid file name ... Press any key ... ")) << name;
    EXPECT_EQ(DocumentLines(), BeforeLines);
  }
  EXPECT_EQ(ReadFile(dir + "/readonly.zy"), "kept");
}

TEST(Save, AFullDiskKeepsTheOldFileAndTheDocument) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system takes the superuser";
  std::string dir = ScratchDir();
  // The file system holds 4096 bytes, and the old file already takes up space there.
  ASSERT_EQ(mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=4k"), 0);
  WriteFile(dir + "/doc.zy", "the old document");
  std::string big;
  // 120 lines of 49 characters and an empty one come to 7 + 120 * 51 + 2 = 6129 bytes, more than
  // the disk can hold. The last Enter is what makes it 121 lines.
  for (int i = 0; i < 120; ++i) big += std::string(49, 'x') + "{Enter}";
  SaveRun save = Save(dir + "/doc.zy", "n", big);
  EXPECT_TRUE(
      PromptShows(save.Snapshot, "   Cannot save " + dir + "/doc.zy ... Press any key ... "));
  // The old contents must survive, so the file may not be truncated before the new one is known to
  // fit.
  EXPECT_EQ(ReadFile(dir + "/doc.zy"), "the old document");
  EXPECT_EQ(State.LineCount, 121);
  // The checks since the mount are EXPECTs, which go on after a failure, so the file system is
  // unmounted even when one of them fails.
  ASSERT_EQ(umount(dir.c_str()), 0);
}

}  // namespace
