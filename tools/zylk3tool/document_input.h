// A document file read as the editor's retrieve reads it, or the run ends naming the
// place of the fault.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/host_input.h"
#include "state/program_state.h"

// Whether the bytes begin as a document does, with the line ZYLK3 (however it ends):
// how a document is told from a printer stream.
bool StartsAsDocument(std::span<const std::uint8_t> bytes);

// The document lines of the file (none for a file of the magic line alone).
std::vector<LineString> ReadDocumentInput(const std::string& path,
                                          InputSeen seen = InputSeen::ByName);
// The same of its bytes, read already.
std::vector<LineString> DocumentOfBytes(const std::string& path,
                                        std::span<const std::uint8_t> bytes);

// The lines put in the document as a retrieve leaves it: a file of the magic line alone
// is the one empty line of a new document.
void UseDocument(const std::vector<LineString>& lines);

// The bytes that F6 sends to the printer for the lines (the glyph font must be loaded).
std::vector<std::uint8_t> DocumentPrint(const std::vector<LineString>& lines);
