// The window's title after the keys of a session: the document's name after a retrieve
// or a save in its own format, and the mark of changes that only real changes set.
#include "editor/document_title.h"

#include <gtest/gtest.h>

#include "e2e/run_program.h"
#include "editor_fixture.h"

namespace {

struct TitleCase {
  // Goes unchanged into the googletest name, so it may hold only letters, digits and underscores,
  // and no two cases may share one.
  const char* name;
  std::string keys;  // DIR stands for a scratch directory holding old.zy
  std::string title;
};

void PrintTo(const TitleCase& c, std::ostream* os) {
  *os << c.name;
}

class Title : public ::testing::TestWithParam<TitleCase> {};

// The file is written before the keys run, so that {F8} finds a document to retrieve. It lies in
// the same scratch directory that the saves go to.
TEST_P(Title, NamesTheDocumentAndMarksItsChanges) {
  const TitleCase& c = GetParam();
  std::string dir = ScratchDir(), keys = c.keys;
  WriteFile(dir + "/old.zy", "ZYLK3\r\n!\r\n");
  // The search starts from the front again after a replacement, so the scratch directory's own
  // path must not contain DIR.
  for (std::size_t at; (at = keys.find("DIR")) != std::string::npos;) keys.replace(at, 3, dir);
  StartMainScreen(Vga16);
  // 124 means that the script ran out while the loop was still reading keys, so the title is that
  // of a session still open.
  EXPECT_EQ(RunEditLoop(keys).ExitCode, 124);
  EXPECT_EQ(DocumentTitle(), c.title);
}

// In Saved the n declines printer code, the first Enter ends the name and the second answers the
// "Saved" message. A retrieve that succeeds shows no such message, so one Enter is enough; the
// failing one below needs two.
const std::string Saved = "{F7}nDIR/new.zy{Enter}{Enter}", Retrieved = "{F8}DIR/old.zy{Enter}";

// A failed save or retrieve leaves both name and mark as they were. On an empty document even F4
// answered y sets no mark.
INSTANTIATE_TEST_SUITE_P(
    Keys, Title,
    ::testing::Values(
        TitleCase{"a_new_document", "", "zylk3"},
        TitleCase{"moving_changes_nothing", "{Right}{End}{Down}{PgDn}{PgUp}{Ins}{Ins}", "zylk3"},
        TitleCase{"deleting_nothing_changes_nothing", "{Del}{Backspace}{F1}{F2}{F4}y", "zylk3"},
        TitleCase{"typing", "a", "zylk3 *"}, TitleCase{"enter", "{Enter}", "zylk3 *"},
        TitleCase{"f3", "{F3}", "zylk3 *"}, TitleCase{"a_save", "a" + Saved, "zylk3 \u2014 new.zy"},
        TitleCase{"a_change_after_the_save", "a" + Saved + "b", "zylk3 \u2014 new.zy *"},
        TitleCase{"printer_code_is_not_the_document", "a{F7}yDIR/new.prn{Enter}{Enter}", "zylk3 *"},
        TitleCase{"a_save_that_fails", "a{F7}nDIR/none/new.zy{Enter}{Enter}", "zylk3 *"},
        TitleCase{"a_retrieve", "a" + Retrieved, "zylk3 \u2014 old.zy"},
        TitleCase{"a_retrieve_that_fails", "a{F8}DIR/none.zy{Enter}{Enter}", "zylk3 *"},
        TitleCase{"del", Retrieved + "{Del}", "zylk3 \u2014 old.zy *"},
        TitleCase{"f1", Retrieved + "{F1}", "zylk3 \u2014 old.zy *"},
        TitleCase{"f2", Retrieved + "{F2}", "zylk3 \u2014 old.zy *"},
        TitleCase{"f4", Retrieved + "{F4}y", "zylk3 \u2014 old.zy *"},
        TitleCase{"f4_answered_no", Retrieved + "{F4}n", "zylk3 \u2014 old.zy"},
        TitleCase{"a_dos_name", "a{F7}nDIR\\NEW.ZY{Enter}{Enter}", "zylk3 \u2014 NEW.ZY"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
