// The house's include rules as README's table gives them, and the check of one
// include against them.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct HouseRules {
  // Room ("editor", "platform/dos", "platform/root", "tools") to the rooms it may include.
  std::map<std::string, std::set<std::string>> MayInclude;
  // The rooms that are folders beside src/ ("tools", "web").
  std::set<std::string> OutsideSrc;
  // The rooms besides platform/'s that may include the host's headers.
  std::set<std::string> HostLibraries;
  // Rooms that stand for a few files of the platform's root ("shutdown." for shutdown.*).
  std::vector<std::string> FileRooms;
  // What the table says that names no room, or cannot be read.
  std::vector<std::string> Faults;
};

// Reads the table under "## The house" of README.md.
HouseRules ReadHouseRules(std::string_view readme);

// The room of a path as an include names it: under src/ from there ("editor/prompts.h",
// "platform/dos/dos.h"), beside src/ from the top ("tools/zylk3tool/batch.h").
std::string RoomOf(const HouseRules& rules, std::string_view path);

// Empty when `file` (a path as RoomOf takes it) may have the line `#include <header>` or
// `#include "header"` (`quoted`); otherwise the rule it breaks.
std::optional<std::string> BrokenRule(const HouseRules& rules, std::string_view file,
                                      std::string_view header, bool quoted);
