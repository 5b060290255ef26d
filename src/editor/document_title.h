// The window's title names the document and marks changes not yet saved, as desktop
// editors do; the screen itself shows neither.
#pragma once

#include <string>

// "zylk3", then " — " and the document's file name, then " *" while it has changes.
std::string DocumentTitle();

// After a retrieve or a save in the document format: the document is that file's.
void NameDocument(const std::string& name);
// The same for the file of a host path (the command line's document).
void NameHostDocument(const std::string& path);
// After anything that changed the document.
void NoteDocumentChanged();
