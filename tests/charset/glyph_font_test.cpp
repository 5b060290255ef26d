/*
 * Reads font bytes into glyph records, first straight from a buffer and then through the whole
 * loader on a fake DOS machine. FontBytes makes contents whose bytes tell their record, so a
 * shifted record shows in the values. Load sets up the machine, runs the loader and hands back
 * exit code and console text, while the font itself is read afterwards from the shared State.
 */
#include "charset/glyph_font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "captured_output.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime.h"
#include "support/fake_dos_view.h"
#include "support/program_start.h"

namespace {

// A font file whose record g holds g in every byte, `size` bytes long.
std::string FontBytes(std::size_t size) {
  std::string bytes(size, '\0');
  // A record is 15 bytes: bytes 0 to 14 hold 1, byte 15 begins the 2s and byte 1439 holds 96.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i / 15 + 1);
  return bytes;
}

TEST(ReadGlyphRecords, TakesExactly96RecordsInOrder) {
  struct Case {
    std::size_t size;
    // 0 for success, else the first glyph without a full record: 1439 bytes leave glyph 96 one
    // byte short, while 15 bytes fill glyph 1 and fail at glyph 2.
    int failedGlyph;
  } cases[] = {{1440, 0}, {1441, 0}, {3000, 0}, {1439, 96}, {15, 2}, {0, 1}};
  for (const Case& c : cases) {
    std::string bytes = FontBytes(c.size);
    GlyphFontRecords font{};
    EXPECT_EQ(
        ReadGlyphRecords(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), font),
        c.failedGlyph)
        << c.size;
    if (c.failedGlyph == 0) {
      EXPECT_EQ(font[1][0], 1);
      EXPECT_EQ(font[96][14], 96);
    }
  }
}

// The font loader on a fake machine, answering its question from the key script.
struct LoadRun {
  int ExitCode = 0;
  std::string Output;
};

LoadRun Load(FakeDosView& dos, const char* keys = "") {
  ScopedDosView scoped(dos);
  StartProgram({.Keys = keys});
  LoadRun run;
  // The capture starts after StartProgram, so Output holds what was written from the loader's call
  // on.
  CapturedOutput output;
  try {
    LoadGlyphFont();
  } catch (const ProgramEnd& end) {
    run.ExitCode = end.Code;
  }
  run.Output = output.Text();
  return run;
}

TEST(LoadGlyphFont, LoadsTheFontBesideTheProgramWithoutAWord) {
  FakeDosView dos;
  dos.Directory = "WORK";
  dos.Environment["PATH"] = "C:\\ZYLK";
  dos.AddFile("C:\\ZYLK\\ZYLK3.EXE", "");
  dos.AddFile("C:\\ZYLK\\ZYLK3.TYP", FontBytes(1440));
  LoadRun run = Load(dos);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(State.GlyphFont[96][0], 96);
}

TEST(LoadGlyphFont, AsksForTheDirectoryWhenTheProgramCannotBeFound) {
  FakeDosView dos;
  dos.Directory = "WORK";
  dos.AddFile("C:\\WORK\\zylk3.typ", FontBytes(1441));
  // Enter alone is an empty answer, and the font is then found in the current directory, WORK.
  LoadRun run = Load(dos, "{Enter}");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output,
            "\aCannot find path to ZYLK3.TYP file.\r\n"
            "Enter complete directory path (i.e., C:\\ZYLK\\ ) : \r\n");
  EXPECT_EQ(State.GlyphFont[1][14], 1);
}

TEST(LoadGlyphFont, TakesALongTypedDirectoryWhole) {
  FakeDosView dos;
  // The directory is 74 characters long; if the answer were cut short, the font would not be found
  // there.
  std::string directory = "C:\\" + std::string(70, 'D') + "\\";
  dos.AddFile(directory + "zylk3.typ", FontBytes(1440));
  LoadRun run = Load(dos, (directory + "{Enter}").c_str());
  EXPECT_EQ(run.ExitCode, 0);
}

TEST(LoadGlyphFont, EndsWhenTheFontCannotBeOpened) {
  FakeDosView dos;
  dos.AddFile("C:\\ZYLK\\zylk3.typ", FontBytes(1440));
  // Typed without its backslash the name is C:\ZYLKzylk3.typ, which is not there.
  LoadRun run = Load(dos, "C:\\ZYLK{Enter}");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Output.find("C:\\ZYLK\r\n\aCannot find ZYLK3.TYP file.  Aborting program.\r\n"),
            std::string::npos)
      << run.Output;
}

TEST(LoadGlyphFont, StopsWithARunTimeErrorOnAShortOrUnreadableFont) {
  FakeDosView dos;
  dos.AddFile("C:\\ZYLK3.EXE", "");
  dos.AddFile("C:\\zylk3.typ", FontBytes(1439));
  LoadRun run = Load(dos);
  EXPECT_EQ(run.ExitCode, 100);
  // Searching back from position 0 tests the start of the text and leaves the place after "at"
  // open.
  EXPECT_EQ(run.Output.rfind("Runtime error 100 at ", 0), 0u) << run.Output;
  FakeDosView unreadable;
  unreadable.AddFile("C:\\ZYLK3.EXE", "");
  unreadable.AddUnreadableFile("C:\\zylk3.typ");
  run = Load(unreadable);
  EXPECT_EQ(run.ExitCode, 5);
  EXPECT_EQ(run.Output.rfind("Runtime error 5 at ", 0), 0u) << run.Output;
}

}  // namespace
