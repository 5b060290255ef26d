// The file panel's text: a document downloaded as the UTF-8 text that zylk3tool to-text
// writes, and a UTF-8 text added as the document that from-text --pass-over makes,
// refused with its message when it does not fit. The page reads the answer of each call before the
// next.
#include <cstdint>
#include <string>

#include "charset/glyph_characters.h"
#include "charset/layout_tables.h"
#include "document_text/document_reader.h"
#include "document_text/glyph_text.h"
#include "output/document_format.h"

namespace {

std::string answer;  // the text or the document made, or the message that refuses the input
std::string note;    // what from-text notes beside a document made, a line each

std::string Placed(const std::string& name, TextPlace place, const std::string& what) {
  return name + ":" + std::to_string(place.Line) + ":" + std::to_string(place.Column) + ": " + what;
}

int Refuse(const std::string& name, const TextFault& fault) {
  answer = Placed(name, fault.Place, fault.Message);
  return 0;
}

}  // namespace

extern "C" {

// 1 with the document's text as the answer; 0 with the message that refuses the file.
int PageTextOfDocument(const std::uint8_t* bytes, std::size_t size, const char* name) {
  BuildLayoutTables();
  DocumentReader reader;
  reader.Feed({bytes, size});
  if (std::optional<TextFault> fault = reader.Finish()) return Refuse(name, *fault);
  answer = DocumentText(reader.Lines());
  return 1;
}

// 1 with the document file's bytes as the answer (and perhaps a note); 0 with the
// message that refuses the text.
int PageDocumentOfText(const char* text, std::size_t size, const char* name) {
  BuildLayoutTables();
  note.clear();
  // What no glyph shows is passed over, as the paste passes it over, and noted.
  TextDocument document = ReadDocumentText({text, size}, {.PassOver = true});
  if (document.Fault) return Refuse(name, *document.Fault);
  if (document.YoCount > 0) note = Placed(name, document.FirstYo, YoNote(document));
  if (document.PassedCount > 0) {
    if (!note.empty()) note += '\n';
    note += Placed(name, document.FirstPassedPlace, PassedNote(document));
  }
  std::vector<std::uint8_t> bytes = EncodeDocument(document.Lines);
  answer.assign(bytes.begin(), bytes.end());
  return 1;
}

const char* PageTextAnswer() {
  return answer.data();
}
std::size_t PageTextAnswerSize() {
  return answer.size();
}
const char* PageTextNote() {
  return note.c_str();
}
}
