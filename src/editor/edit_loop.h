// The editor: one key a pass, typed into the line or run as the command of its scan code.
#pragma once

// Runs until the quit question is answered "Y".
void EditLoop();
