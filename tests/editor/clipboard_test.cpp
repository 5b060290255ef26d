// F12 and Shift+F12: the document to the clipboard as text, and the clipboard's text
// typed in. Without a window the clipboard is the program's own.
#include <gtest/gtest.h>

#include "charset/glyph_characters.h"
#include "editor_fixture.h"
#include "platform/host.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/key_translator.h"

namespace {

// The exit code of a run whose key script is used up. The scripts here do not quit, so this is how
// they are meant to end.
constexpr int OutOfKeys = 124;

TEST(Clipboard, F12PutsTheWholeDocumentThereAsText) {
  StartMainScreen(Vga16);
  // Some other text goes in first, so that an F12 that does nothing cannot pass.
  PutClipboardText("old");
  // The doubled brace is one typed brace, the key of П; a single one opens a key name such as
  // {Enter}.
  EditRun run = RunEditLoop("{{pnvet, mnp!{Enter}{Enter}abc{Up}{F12}");
  EXPECT_EQ(run.ExitCode, OutOfKeys);
  EXPECT_EQ(run.Bells, 0);
  EXPECT_EQ(ClipboardText(), "Привет, мир!\n\nабс\n");
  // The cursor stays where it was.
  EXPECT_EQ(State.CurrentLine, 2);
  EXPECT_EQ(State.ScreenRow, 2);
  EXPECT_TRUE(PageMatchesDocument());
}

TEST(Clipboard, ShiftF12TypesBackWhatF12Took) {
  StartMainScreen(Vga16);
  EditRun run = RunEditLoop("ab{Enter}{Enter}cd{F12}{F4}y{Shift+F12}");
  EXPECT_EQ(run.Bells, 0);
  // The same lines: every line end but the text's last one typed as Enter.
  EXPECT_EQ(DocumentLines(), (std::vector<std::string>{"ab", "", "cd"}));
  EXPECT_EQ(State.CurrentLine, 3);
  EXPECT_EQ(State.CursorColumn, 3);
  EXPECT_TRUE(PageMatchesDocument());
}

// The expected lines are written as the keys that type them: "ajjd" stands for ажжд. If lines is
// empty the text is not compared, only the cursor, the bells and the page.
struct PasteCase {
  const char* name;
  std::string before;  // keys typed first
  std::string clipboard;
  std::vector<std::string> lines;
  std::uint16_t line, column;
  int bells;
};

void PrintTo(const PasteCase& c, std::ostream* os) {
  *os << c.name;
}

const PasteCase PasteCases[] = {
    {"lines end at LF, a CR before it belongs to the end; the last ends the text",
     "",
     "Привет\r\nмир\r\n",
     {"{pnvet", "mnp"},
     2,
     4,
     0},
    {"only the last line end is the text's own", "", "а\n\n", {"a", ""}, 2, 1, 0},
    {"overwrite mode from the cursor", "abcd{Home}{Right}", "жж", {"ajjd"}, 1, 4, 0},
    {"insert mode honoured", "abcd{Home}{Ins}", "жж", {"jjabcd"}, 1, 3, 0},
    {"an empty clipboard does nothing", "ab", "", {"ab"}, 1, 3, 0},
    {"what no glyph shows is passed over with one bell",
     "",
     "а\tZб\u2713 в\rг",
     {"ab vg"},
     1,
     6,
     1},
    {"bytes that are not UTF-8 are passed over", "", "а\xFF\xC0б\xD0", {"ab"}, 1, 3, 1},
    {"Yo is taken as Ye", "", "Ёж ё", {"Ej e"}, 1, 5, 0},
    {"the cursor mark's character, which no key types, is passed over",
     "",
     "а\u2581",
     {"a"},
     1,
     2,
     1},
    {"overwrite refuses what is past the last column, with one bell for all",
     "",
     Repeat(51, "б") + "в\nг",
     {std::string(49, 'b'), "g"},
     2,
     2,
     1},
    {"overwrite from the last column types one character there",
     Repeat(49, "a") + "{End}",
     "бв",
     {std::string(48, 'a') + "b"},
     1,
     49,
     1},
    {"insert on a full line refuses, with one bell for all",
     Repeat(47, "a") + "{Ins}",
     "бвгд\nд",
     {std::string(47, 'a') + "bv", "d"},
     2,
     2,
     1},
    {"a full document refuses line ends, with one bell for all",
     Repeat(299, "{Enter}"),
     "а\nб\nв",
     {},
     300,
     4,
     1},
};

class Paste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Paste, TypesEachCharacterAsItsKeyWould) {
  const PasteCase& c = GetParam();
  StartMainScreen(Vga16);
  PutClipboardText(c.clipboard);
  // The keys in before set up the text, the cursor and the insert mode that the paste then meets.
  EditRun run = RunEditLoop(c.before + "{Shift+F12}");
  EXPECT_EQ(run.ExitCode, OutOfKeys);
  if (!c.lines.empty()) {
    EXPECT_EQ(DocumentLines(), c.lines);
  }
  EXPECT_EQ(State.CurrentLine, c.line);
  EXPECT_EQ(State.CursorColumn, c.column);
  EXPECT_EQ(run.Bells, c.bells);
  EXPECT_TRUE(PageMatchesDocument());
}

INSTANTIATE_TEST_SUITE_P(Clipboard, Paste, ::testing::ValuesIn(PasteCases), CaseName);

// Nothing pasted can answer a question: the paste key never reaches it.
TEST(Clipboard, AQuestionPassesOverTheClipboardKeys) {
  StartMainScreen(Vga16);
  PutClipboardText("y");
  // Had the paste reached the question, its y would have quit the program with another exit code.
  // F12 is tried as well: the clipboard must still hold "y" and not the empty document.
  EXPECT_EQ(RunEditLoop("{Esc}{Shift+F12}{F12}").ExitCode, OutOfKeys) << "the paste answered";
  EXPECT_EQ(ClipboardText(), "y");
  EXPECT_EQ(DocumentLines(), std::vector<std::string>{""});
}

// Text that comes with no key (the page's, from a phone's keyboard or an input method)
// is typed as the paste types its text, after the keys before it: what it passes over
// rings one bell for the whole text, and nothing after a refused character is lost.
struct TextCase {
  const char* name;
  std::string before, text;
  std::vector<std::string> lines;
  std::uint16_t column;
  int bells;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

const TextCase TextCases[] = {
    {"a line's worth, and a mebibyte more passed over with one bell",
     "",
     std::string(1 << 20, 'a'),
     {std::string(49, 'a')},
     49,
     1},
    {"control characters and a NUL passed over, the letters after them typed",
     "",
     std::string("a\0b\x07"
                 "c\x1b"
                 "d\be",
                 9),
     {"abcde"},
     6,
     1},
    {"Latin by its key, Cyrillic by its glyph's, a line end as Enter",
     "x{Left}",
     "Da привет\nok",
     {"Da [pnvet", "ok"},
     3,
     0},
    {"insert mode on a full line refuses the rest, once",
     Repeat(48, "a") + "{Ins}",
     "bcd",
     {std::string(48, 'a') + "b"},
     49,
     1},
};

class TextWithNoKey : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextWithNoKey, IsTypedAsThePasteTypes) {
  const TextCase& c = GetParam();
  StartMainScreen(Vga16);
  SetTextKeys(KeyShowing);
  UseKeys(c.before);
  KeyTranslator translator;
  QueueText(translator.Text(c.text));
  EditRun run = RunLoadedEditLoop();
  EXPECT_EQ(run.ExitCode, OutOfKeys);
  EXPECT_EQ(DocumentLines(), c.lines);
  EXPECT_EQ(State.CursorColumn, c.column);
  EXPECT_EQ(run.Bells, c.bells);
  EXPECT_TRUE(PageMatchesDocument());
}

INSTANTIATE_TEST_SUITE_P(Clipboard, TextWithNoKey, ::testing::ValuesIn(TextCases), CaseName);

// A question, unlike the document, takes such text as the keys that type it: a phone
// has no other keys to answer with.
TEST(Clipboard, AQuestionTakesTextAsItsKeys) {
  StartMainScreen(Vga16);
  UseKeys("ab{Esc}");
  KeyTranslator translator;
  QueueText(translator.Text("y"));
  EXPECT_EQ(RunLoadedEditLoop().ExitCode, 0) << "the quit question was not answered";
}

}  // namespace
