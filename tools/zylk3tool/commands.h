// The subcommands of zylk3tool; each gets the words after its name and returns when
// it has done its work, or fails through Fail().
#pragma once

#include <span>
#include <string>

void RunToText(std::span<const std::string> words);
void RunFromText(std::span<const std::string> words);
void RunPrint(std::span<const std::string> words);
void RunRender(std::span<const std::string> words);
void RunPreview(std::span<const std::string> words);
