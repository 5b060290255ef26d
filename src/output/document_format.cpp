#include "output/document_format.h"

namespace {

void Fail(DocumentReading& r, DocumentFault fault, std::size_t column) {
  r.Fault = fault;
  r.FaultLine = r.InMagic ? 1 : r.Lines.size() + 2;  // the magic is file line 1
  r.FaultColumn = column;
  r.Ended = true;
}

void EndLine(DocumentReading& r) {
  if (r.InMagic) {
    if (r.Magic != DocumentMagic) {
      Fail(r, DocumentFault::NotDocument, 1);
      return;
    }
    r.InMagic = false;
  } else {
    if (r.Lines.size() == MaxLines) {
      Fail(r, DocumentFault::TooManyLines, 1);
      return;
    }
    r.Lines.push_back(r.Current);
  }
  r.Current = {};
  r.Column = 0;
  r.LineOpen = false;
}

void TakeByte(DocumentReading& r, std::uint8_t b) {
  ++r.Column;
  r.LineOpen = true;
  if (r.InMagic) {
    // A first line longer than the magic is not the magic: the rest of a file that
    // may be huge need not be read to say so.
    if (r.Column > DocumentMagic.size()) {
      Fail(r, DocumentFault::NotDocument, 1);
      return;
    }
    r.Magic += static_cast<char>(b);
    return;
  }
  if (r.Current.Length == LineWidth) {  // the rest of a long line is skipped
    r.Unread = true;
    return;
  }
  // Only glyph codes + 32 stand for characters; anything else is not a document.
  if (b < 33 || b > 128) {
    Fail(r, DocumentFault::NotDocument, r.Column);
    return;
  }
  r.Current.Keys[r.Current.Length++] = b;
}

}  // namespace

std::vector<std::uint8_t> EncodeDocument(std::span<const LineString> lines) {
  std::vector<std::uint8_t> bytes(DocumentMagic.begin(), DocumentMagic.end());
  bytes.insert(bytes.end(), {13, 10});
  for (const LineString& line : lines) {
    for (KeyCode k : KeysOf(line))
      bytes.push_back(static_cast<std::uint8_t>(State.KeyToGlyph[k] + 32));
    bytes.insert(bytes.end(), {13, 10});
  }
  return bytes;
}

void ReadDocumentBytes(DocumentReading& r, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) {
    if (r.Ended) {
      if (r.Fault != DocumentFault::None) return;
      // Past the Ctrl-Z, line ends and more Ctrl-Zs are a DOS editor's last bytes; any
      // other is data that the document does not hold.
      if (b == 13 || b == 10 || b == 26) continue;
      r.Unread = true;
      return;
    }
    if (b == 26) {
      r.Ended = true;
      continue;  // a byte after it is one the document does not hold
    }
    if (r.AfterCR) {
      r.AfterCR = false;
      if (b == 10) continue;
    }
    if (b == 13) {
      EndLine(r);
      r.AfterCR = true;
      continue;
    }
    TakeByte(r, b);
  }
}

void EndDocumentBytes(DocumentReading& r) {
  if (r.Fault != DocumentFault::None) return;
  if (r.LineOpen) EndLine(r);
  if (r.Fault != DocumentFault::None) return;
  if (r.InMagic) {  // not even a first line
    Fail(r, DocumentFault::NotDocument, 1);
    return;
  }
  for (LineString& line : r.Lines)
    for (std::size_t i = 0; i < line.Length; ++i)
      line.Keys[i] = State.GlyphToKey[line.Keys[i] - 32];
}
