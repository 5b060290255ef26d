// Every #include of src/ against the table of README.md's "The house".
#include "house/include_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text, which ReadHouseRules then reports as a missing
// section.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The README is read on the first call and the result shared by the tests that follow.
const HouseRules& Rules() {
  static const HouseRules rules = ReadHouseRules(ReadText(README_FILE));
  return rules;
}

// One include line as found, with what the check needs and what a failure message shows. Header is
// the path without its quotes or angle brackets.
struct Include {
  std::string File;  // as RoomOf takes it: under src/ from there, tools/ and web/ from the top
  int Line;
  std::string Header;
  bool Quoted;
};

// The C++ of the folders that the table holds to its rows: src/, tools/ and web/.
std::vector<Include> IncludesOfTheHouse() {
  // Group 1 is the opening mark, which tells a quoted include from an angled one, and group 2 the
  // path. Lines are matched one at a time, so an include inside a block comment or an inactive #if
  // branch counts too.
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  const fs::path top = SOURCE_DIR;
  std::vector<Include> found;
  for (const char* folder : {"src", "tools", "web"}) {
    for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
      std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      // Files of src/ are named from within it, those of tools/ and web/ from the top, so that
      // RoomOf finds the room in the first part: "editor/document.h", but "tools/glyph_art.h".
      fs::path from = folder == std::string_view("src") ? top / folder : top;
      std::string file = fs::relative(entry.path(), from).generic_string();
      std::ifstream in(entry.path());
      int n = 0;
      for (std::string line; std::getline(in, line);) {
        ++n;
        std::smatch m;
        // The match points into `line`, so the header is copied out before the next getline
        // overwrites it.
        if (std::regex_search(line, m, include)) found.push_back({file, n, m[2], m[1] == "\""});
      }
    }
  }
  return found;
}

// A section without any table gives no faults either; the checks for known rooms rule that out.
TEST(House, TheReadmeTableNamesOnlyRooms) {
  EXPECT_EQ(Rules().Faults, std::vector<std::string>{});
  EXPECT_TRUE(Rules().MayInclude.contains("editor"));
  EXPECT_TRUE(Rules().MayInclude.contains("platform/root"));
  EXPECT_EQ(Rules().OutsideSrc, (std::set<std::string>{"tools", "web"}));
}

TEST(House, EveryIncludeIsOneTheTableAllows) {
  std::vector<Include> includes = IncludesOfTheHouse();
  // A scan that found next to nothing would let the loop below pass without checking anything, so
  // the number of includes and the folders they come from are checked first.
  ASSERT_GT(includes.size(), 100u);
  auto in = [&includes](std::string_view folder) {
    return std::any_of(includes.begin(), includes.end(),
                       [folder](const Include& i) { return i.File.starts_with(folder); });
  };
  EXPECT_TRUE(in("tools/") && in("web/") && in("editor/"));
  // ADD_FAILURE does not stop the test, so one run names every include that breaks a rule.
  for (const Include& i : includes) {
    // Puts back the "src/" that was cut from the name, so the message shows the path from the top.
    bool src = !i.File.starts_with("tools/") && !i.File.starts_with("web/");
    if (std::optional<std::string> broken = BrokenRule(Rules(), i.File, i.Header, i.Quoted))
      ADD_FAILURE() << (src ? "src/" : "") << i.File << ":" << i.Line << " includes " << i.Header
                    << ": " << *broken;
  }
}

TEST(House, AForbiddenIncludeIsToldWithTheRuleItBreaks) {
  // A small table with each kind of row the reader tells apart. The line break right after the
  // opening parenthesis matters, as the heading is only found behind a newline.
  const HouseRules rules = ReadHouseRules(R"(
## The house

| folder | holds | may include |
|---|---|---|
| `src/startup/` | the top | everything below |
| `src/editor/` | the loop | output, platform |
| `src/output/` | bytes | platform |
| `src/platform/` | rooms: | its rooms, as below |
| &nbsp; `dos/` | files | root |
| &nbsp; `printer/` | LPT1 | dos (the files), root |
| &nbsp; `shutdown.*` | the last step | dos |
| &nbsp; root | run time | nothing |
| `tools/` | tools | src/, the host's libraries (cairo) |
| `web/` | the page | tools/ (text), editor |
| `tests/`, `bench/` | tests | anything |
)");
  // Also shows that the rows of `src/platform/` and of the tests are skipped: "its rooms", "as
  // below" and "anything" name no room and would be faults.
  ASSERT_EQ(rules.Faults, std::vector<std::string>{});
  struct Case {
    const char* file;
    const char* header;
    bool quoted;
    // Only a part of the message has to be given, so "not web" will do where the list of allowed
    // rooms is beside the point.
    const char* broken;  // nullptr: allowed
  } cases[] = {
      {"startup/main.cpp", "platform/dos/dos.h", true, nullptr},
      {"editor/edit_loop.cpp", "output/printing.h", true, nullptr},
      {"editor/edit_loop.cpp", "editor/document.h", true, nullptr},
      {"output/printing.cpp", "editor/document.h", true, "output may include platform, not editor"},
      {"output/printing.cpp", "startup/startup.h", true, "not startup"},
      {"editor/edit_loop.cpp", "startup/startup.h", true,
       "editor may include output, platform, not startup"},
      {"platform/printer/printer.cpp", "platform/dos/dos.h", true, nullptr},
      {"platform/dos/dos.cpp", "platform/printer/printer.h", true,
       "platform/dos may include platform/root, not platform/printer"},
      {"platform/runtime.cpp", "platform/dos/dos.h", true,
       "platform/root may include nothing, not platform/dos"},
      {"platform/shutdown.cpp", "platform/dos/dos.h", true, nullptr},
      {"editor/prompts.cpp", "string_view", false, nullptr},
      {"editor/prompts.cpp", "sys/stat.h", false, "only the C++ library's own headers"},
      {"startup/main.cpp", "SDL2/SDL.h", false, "only the C++ library's own headers"},
      {"platform/dos/dos.cpp", "sys/stat.h", false, nullptr},
      {"screen/adapter.cpp", "platform/dos/dos.h", true, "screen has no row"},
      {"tools/zylk3tool/main.cpp", "platform/dos/dos.h", true, nullptr},
      {"tools/zylk3tool/main.cpp", "editor/edit_loop.h", true, nullptr},
      {"tools/zylk3tool/main.cpp", "tools/glyph_art.h", true, nullptr},
      {"tools/zylk3tool/render.cpp", "cairo.h", false, nullptr},
      {"tools/zylk3tool/main.cpp", "web/page.h", true, "not web"},
      {"web/page_text.cpp", "tools/zylk3tool/glyph_text.h", true, nullptr},
      {"web/page_text.cpp", "editor/prompts.h", true, nullptr},
      {"web/page_text.cpp", "output/printing.h", true, "web may include editor, tools, not output"},
      {"web/page_text.cpp", "emscripten.h", false, "only the C++ library's own headers"},
      {"startup/main.cpp", "tools/glyph_art.h", true, "not tools"},
      {"editor/edit_loop.cpp", "web/page.h", true, "not web"},
      {"tests/house/include_rules.cpp", "editor/prompts.h", true, "tests has no row"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> broken = BrokenRule(rules, c.file, c.header, c.quoted);
    if (!c.broken) {
      EXPECT_EQ(broken, std::nullopt) << c.file << " " << c.header;
    } else {
      // Has to be an ASSERT, since the next line reads through `broken`; a case wrongly allowed
      // therefore ends the test there.
      ASSERT_TRUE(broken) << c.file << " " << c.header;
      EXPECT_NE(broken->find(c.broken), std::string::npos) << *broken;
    }
  }
}

// The misspelt word must give exactly one fault. "platform" in the same cell gives none, because
// the root row has made "platform/root" a known room.
TEST(House, ATableWordThatIsNoRoomIsAFault) {
  const HouseRules rules = ReadHouseRules(R"(
## The house

| folder | holds | may include |
|---|---|---|
| `src/editor/` | the loop | outptu, platform |
| `src/platform/` | rooms: | its rooms, as below |
| &nbsp; root | run time | nothing |
)");
  EXPECT_EQ(rules.Faults,
            std::vector<std::string>{"the row of editor names \"outptu\", which is no room"});
}

}  // namespace
