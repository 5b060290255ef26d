// F7 and F8: saving the document (in its own format or as printer code) and
// retrieving one, with their dialogues on the prompt row.
#pragma once

void SaveDocument();
void RetrieveDocument();
