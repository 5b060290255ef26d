// The prompt row below the page: questions, typed names and "Press any key" waits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::uint16_t PromptRow();
// One pixel above the top of the prompt row's cells: where every prompt text begins.
int PromptOriginX();
int PromptOriginY();

void ClearPromptRow();
void OpenPrompt();
void ClosePrompt();
// A fresh prompt row with `text` written from the prompt origin (at most 255
// characters of it); the graphics position ends just behind it.
void ShowPromptText(std::string_view text);
// `text` written on the open prompt row at the graphics position, which ends behind it.
void WritePrompt(std::string_view text);
// What the prompt row says, the prompt and what has been typed into it, for a screen
// reader; empty while no prompt holds the row.
std::string_view PromptText();

// 'Y' or 'N', whichever comes first in either case; nothing is echoed.
char AskYesNo();
// A line typed at the graphics position, echoed with an underscore caret.
std::string InputLine();
void WaitAnyKey();

// The name prompt of F7 and F8.
constexpr std::string_view FileNamePrompt = "   Enter path & file name: ";
// A fresh prompt row with FileNamePrompt, and the name typed behind it.
std::string AskFileName();
