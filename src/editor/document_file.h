// F7 and F8: saving the document (in its own format or as printer code) and
// retrieving one, with their dialogues on the prompt row.
#pragma once

#include <string>

void SaveDocument();
void RetrieveDocument();
// F8 with a host path given rather than a name typed (the command line's document,
// opened as the shell named it): the same checks, and the same messages on the prompt
// row. F7 under that same name saves back to that file.
void RetrieveDocument(const std::string& path);
