/*
 * Turns the folder table of a README text into a HouseRules and judges single includes against it.
 * ReadHouseRules goes over the table twice: the first pass registers each row's room, the second
 * resolves the words, so a row may name a room that stands further down. BrokenRule maps the
 * including file and a quoted header to rooms through RoomOf and looks the pair up in MayInclude.
 * RoomOf depends on the FileRooms read from the table, so the rules must be read first.
 */
#include "house/include_rules.h"

#include <algorithm>
#include <sstream>

namespace {

std::string Trim(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t");
  if (start == text.npos) return "";
  std::size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(start, end - start + 1));
}

// The row must begin with a bar, which the caller has checked. A cell counts only when a bar
// closes it: "| a | b |" gives "a" and "b", and text after the last bar is dropped.
std::vector<std::string> CellsOf(std::string_view row) {
  std::vector<std::string> cells;
  row.remove_prefix(1);  // the leading |
  std::size_t bar;
  while ((bar = row.find('|')) != row.npos) {
    cells.push_back(Trim(row.substr(0, bar)));
    row.remove_prefix(bar + 1);
  }
  return cells;
}

// Searches from the start again after each erasure. `what` must not be empty, since an empty
// string is found every time and the loop would not end.
std::string Without(std::string text, std::string_view what) {
  for (std::size_t at; (at = text.find(what)) != text.npos;) text.erase(at, what.size());
  return text;
}

// The words of a "may include" cell, its remarks in parentheses dropped.
std::vector<std::string> WordsOf(std::string cell) {
  // Remarks go before the split at commas, because a remark may hold a comma itself. "dos (the
  // files), root" becomes "dos , root" and then the words "dos" and "root".
  for (std::size_t open; (open = cell.find('(')) != cell.npos;)
    cell.erase(open, cell.find(')', open) - open + 1);
  std::vector<std::string> words;
  std::stringstream list(cell);
  for (std::string word; std::getline(list, word, ',');)
    if (std::string w = Trim(word); !w.empty()) words.push_back(w);
  return words;
}

// The word of a row whose folder may include the host's headers, as platform/ does.
constexpr std::string_view HostLibrariesWord = "the host's libraries";

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

HouseRules ReadHouseRules(std::string_view readme) {
  HouseRules rules;
  // The newline in front keeps the match to a whole line; the substr below skips it again.
  std::size_t section = readme.find("\n## The house\n");
  if (section == readme.npos) {
    rules.Faults.push_back("README has no section \"## The house\"");
    return rules;
  }
  std::stringstream lines{std::string(readme.substr(section + 1))};
  std::string line;
  // Drops the heading, which the loop would otherwise take for the start of the next section.
  std::getline(lines, line);
  // Each room's words, read once every room is known.
  std::vector<std::pair<std::string, std::vector<std::string>>> rows;
  bool inTable = false;
  while (std::getline(lines, line)) {
    if (StartsWith(line, "## ")) break;
    if (!StartsWith(line, "|")) {
      // Text between the heading and the table is passed over, but the first line after the table
      // ends the reading.
      if (inTable) break;
      continue;
    }
    inTable = true;
    std::vector<std::string> cells = CellsOf(line);
    if (cells.size() != 3 || StartsWith(cells[0], "---") || cells[0] == "folder") continue;
    bool platformRoom = StartsWith(cells[0], "&nbsp;");
    std::string folder = Without(Without(cells[0], "&nbsp;"), "`");
    folder = Trim(folder);
    std::string room;
    if (platformRoom) {
      if (folder.ends_with("/")) {
        room = "platform/" + folder.substr(0, folder.size() - 1);
      } else if (folder.ends_with(".*")) {
        room = "platform/" + folder.substr(0, folder.size() - 2);
        // The stem keeps its dot: "shutdown.*" gives the room "platform/shutdown" and the stem
        // "shutdown.", which matches shutdown.cpp but not a name like shutdown_log.cpp.
        rules.FileRooms.push_back(folder.substr(0, folder.size() - 1));
      } else {
        room = "platform/" + folder;
      }
    } else if (StartsWith(folder, "src/") && folder.ends_with("/")) {
      // Cuts "src/" and the last slash: "src/editor/" has 11 characters, so 6 are taken from
      // position 4, "editor".
      room = folder.substr(4, folder.size() - 5);
      // The first slash, blank or comma must be the last character, so "tools/" passes and
      // "tests/, bench/" does not.
      if (room == "platform") continue;  // its rooms have rows of their own
    } else if (folder.ends_with("/") && folder.find_first_of("/ ,") == folder.size() - 1) {
      room = folder.substr(0, folder.size() - 1);  // a folder beside src/: tools/, web/
      rules.OutsideSrc.insert(room);
    } else {
      continue;  // a row of several folders (the tests') is held to nothing
    }
    rows.emplace_back(room, WordsOf(cells[2]));
    // Creates an empty set, so a room that may include nothing is still a known room.
    rules.MayInclude[room];
  }
  auto inSrc = [&rules](const std::string& room) { return !rules.OutsideSrc.contains(room); };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& [room, words] = rows[i];
    std::set<std::string>& allowed = rules.MayInclude[room];
    for (const std::string& word : words) {
      if (word == "nothing") continue;
      if (word == HostLibrariesWord) {
        rules.HostLibraries.insert(room);
        continue;
      }
      if (word == "everything below") {
        // Relies on the order of the rows: only rooms in later rows are added, and those beside
        // src/ are left out.
        for (std::size_t j = i + 1; j < rows.size(); ++j)
          if (inSrc(rows[j].first)) allowed.insert(rows[j].first);
        continue;
      }
      // Words in a platform row name its sister rooms, so "root" there means "platform/root".
      std::string target = StartsWith(room, "platform/") ? "platform/" + word : word;
      if (target.ends_with("/")) target.pop_back();  // "tools/", "src/"
      bool known = false;
      for (const auto& [other, unused] : rules.MayInclude) {
        // "platform" and "src" have no entry of their own here; each stands for a group and allows
        // every room in it.
        if (other == target || (target == "platform" && StartsWith(other, "platform/")) ||
            (target == "src" && inSrc(other))) {
          allowed.insert(other);
          known = true;
        }
      }
      if (!known)
        rules.Faults.push_back("the row of " + room + " names \"" + word + "\", which is no room");
    }
  }
  return rules;
}

// Below platform/ a subfolder decides first, then the file stems, and what is left belongs to the
// root: "platform/dos/dos.h" gives "platform/dos", "platform/runtime.cpp" gives "platform/root".
std::string RoomOf(const HouseRules& rules, std::string_view path) {
  std::string_view top = path.substr(0, path.find('/'));
  if (top != "platform") return std::string(top);
  std::string_view rest = path.substr(top.size() + 1);
  if (std::size_t slash = rest.find('/'); slash != rest.npos)
    return "platform/" + std::string(rest.substr(0, slash));
  for (const std::string& stem : rules.FileRooms)
    if (StartsWith(rest, stem)) return "platform/" + stem.substr(0, stem.size() - 1);
  return "platform/root";
}

std::optional<std::string> BrokenRule(const HouseRules& rules, std::string_view file,
                                      std::string_view header, bool quoted) {
  std::string from = RoomOf(rules, file);
  // Must come before the lookups with at(), which throw for a room without an entry.
  if (!rules.MayInclude.contains(from)) return from + " has no row in README's table";
  if (!quoted) {
    // The C++ library's own headers have no ".h"; every other one is the host's.
    if (StartsWith(from, "platform/") || rules.HostLibraries.contains(from) ||
        header.find(".h") == header.npos)
      return std::nullopt;
    return "above platform/ only the C++ library's own headers are included, not <" +
           std::string(header) + ">";
  }
  std::string to = RoomOf(rules, header);
  if (to == from || rules.MayInclude.at(from).contains(to)) return std::nullopt;
  // Told as the table tells it: "platform" where every room of it is allowed.
  const std::set<std::string>& may = rules.MayInclude.at(from);
  // False from the start for a file within platform/, so that its message lists the sister rooms
  // by name.
  bool wholePlatform = !StartsWith(from, "platform/");
  for (const auto& [room, unused] : rules.MayInclude)
    if (StartsWith(room, "platform/") && !may.contains(room)) wholePlatform = false;
  std::string allowed;
  for (const std::string& room : may) {
    if (wholePlatform && StartsWith(room, "platform/")) continue;
    allowed += (allowed.empty() ? "" : ", ") + room;
  }
  if (wholePlatform) allowed += (allowed.empty() ? "" : ", ") + std::string("platform");
  return from + " may include " + (allowed.empty() ? "nothing" : allowed) + ", not " + to;
}
