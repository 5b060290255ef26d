// F7 and F8: saving the document (in its own format or as printer code) and
// retrieving one, with their dialogues on the prompt row.
#pragma once

#include <string>

void SaveDocument();
void RetrieveDocument();
// F8 with the name given rather than typed (the command line's document): the same
// checks, and the same messages on the prompt row.
void RetrieveDocument(const std::string& name);
