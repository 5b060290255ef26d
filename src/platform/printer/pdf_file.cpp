/*
 * Writes a PDF front to back: every byte goes through Put, whose running count supplies the
 * offsets for the closing table. A caller reserves a number, may refer to it at once, writes its
 * object or stream later, and calls Finish last. A failed write is remembered and shows only in
 * Finish's result. The free functions format numbers and text and share no state with the file.
 */
#include "platform/printer/pdf_file.h"

#include <cstdio>

#include "platform/utf8.h"

PdfFile::PdfFile(Write write) : write_(std::move(write)) {
  // The comment of bytes above 127 tells a file transfer that the file is binary.
  Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void PdfFile::Put(std::string_view bytes) {
  auto data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // After one failure the sink is not called again, though the offset goes on counting.
  written_ = written_ && write_(std::span(data, bytes.size()));
  offset_ += bytes.size();
}

int PdfFile::Reserve() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

void PdfFile::Object(int number, std::string_view body) {
  // The number must come from Reserve, and the offset is noted before the object's first byte goes
  // out.
  offsets_[static_cast<std::size_t>(number - 1)] = offset_;
  Put(std::to_string(number));
  Put(" 0 obj\n");
  Put(body);
  Put("\nendobj\n");
}

void PdfFile::Stream(int number, std::string_view entries, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> deflated = Deflated(data);
  bool compressed = !deflated.empty();
  std::span<const std::uint8_t> bytes = compressed ? deflated : data;
  offsets_[static_cast<std::size_t>(number - 1)] = offset_;
  Put(std::to_string(number));
  Put(" 0 obj\n<< ");
  Put(entries);
  Put(compressed ? " /Filter /FlateDecode /Length " : " /Length ");
  Put(std::to_string(bytes.size()));
  Put(" >>\nstream\n");
  Put({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  Put("\nendstream\nendobj\n");
}

bool PdfFile::Finish(int root, int info) {
  std::size_t table = offset_;
  bool whole = true;
  std::string size = std::to_string(offsets_.size() + 1);
  Put("xref\n0 ");
  Put(size);
  Put("\n0000000000 65535 f \n");
  for (std::size_t offset : offsets_) {
    // The header comes first, so no written object can start at 0.
    whole = whole && offset != 0;
    char entry[32];
    // Each entry must be exactly 20 bytes, because readers find entry n by multiplication.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    Put(entry);
  }
  char trailer[160];
  std::snprintf(trailer, sizeof trailer,
                "trailer\n<< /Size %s /Root %d 0 R /Info %d 0 R >>\nstartxref\n%zu\n%%%%EOF\n",
                size.c_str(), root, info, table);
  Put(trailer);
  return whole && written_;
}

std::string PdfNumber(double value, int decimals) {
  if (value == 0) value = 0;  // no "-0"
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string number = text;
  // Without a point the zeros count: "100" must stay whole, while "612.000" becomes "612".
  if (number.find('.') != number.npos) {
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.') number.pop_back();
  }
  // With three decimals, -0.0001 prints as "-0.000" and is trimmed to "-0".
  return number == "-0" ? "0" : number;
}

std::string Utf16Hex(char32_t c) {
  char hex[16];
  if (c < 0x10000) {
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
  } else {
    // A surrogate pair: U+1F600 leaves 0xF600, giving D83D and DE00.
    char32_t v = c - 0x10000;
    std::snprintf(hex, sizeof hex, "%04X%04X", static_cast<unsigned>(0xD800 + (v >> 10)),
                  static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
  }
  return hex;
}

std::string PdfTextString(std::string_view utf8) {
  std::string text = "<FEFF";
  while (!utf8.empty()) {
    char32_t c = TakeUtf8Character(utf8);
    if (c == NotUtf8) {
      c = 0xFFFD;
      utf8.remove_prefix(1);
    }
    text += Utf16Hex(c);
  }
  return text + ">";
}
