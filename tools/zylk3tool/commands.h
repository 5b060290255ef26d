// The subcommands of zylk3tool; each gets the words after its name and returns its
// exit code when it has done its work, or fails through Fail().
#pragma once

#include <span>
#include <string>

int RunToText(std::span<const std::string> words);
int RunFromText(std::span<const std::string> words);
int RunPrint(std::span<const std::string> words);
int RunRender(std::span<const std::string> words);
int RunPreview(std::span<const std::string> words);
int RunCheck(std::span<const std::string> words);
int RunGrep(std::span<const std::string> words);
