// A document file read as the editor's retrieve reads it, or the run ends naming the
// place of the fault.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/host_input.h"
#include "state/program_state.h"

// The file's document lines (none for a file of the magic line alone).
std::vector<LineString> ReadDocumentInput(const std::string& path,
                                          InputSeen seen = InputSeen::ByName);

// The lines put in the document as a retrieve leaves it: a file of the magic line alone
// is the one empty line of a new document.
void UseDocument(const std::vector<LineString>& lines);
