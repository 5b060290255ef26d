// A document's file on disk: read whole before the document is touched, and saved
// whole or not at all, in the document's own format or as printer code.
#pragma once

#include <span>
#include <string>

#include "output/document_format.h"
#include "platform/dos/file_save.h"
#include "state/program_state.h"

// Whether a name is a host path (the command line's) or a DOS name (typed).
enum class Naming { Dos, Host };

enum class ReadOutcome { Read, NotFound, ReadFailed, Abandoned };

// The whole file goes through the reader; the reader keeps at most 301 lines, so a huge
// file costs no more memory than a full document. A pipe or a device is not read, and a
// break gives up the reading, as it gives up a print.
ReadOutcome ReadDocumentFile(const std::string& name, Naming naming, DocumentReading& reading);

enum class SavedFormat { Document, PrinterCode };

// The lines' bytes in that format, written beside the old file and renamed into place.
SaveResult SaveDocumentFile(const std::string& name, Naming naming,
                            std::span<const LineString> lines, SavedFormat format);
