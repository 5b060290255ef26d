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

// 'Y' or 'N', whichever comes first in either case; nothing is echoed.
char AskYesNo();
// A line typed at the graphics position, echoed with an underscore caret.
std::string InputLine();
void WaitAnyKey();
