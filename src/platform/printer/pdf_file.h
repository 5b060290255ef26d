// A PDF file written object by object, its bytes handed on as they are made: the header,
// numbered objects and streams in any order, and at the end the cross-reference table
// and the trailer that a reader starts from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class PdfFile {
 public:
  using Write = std::function<bool(std::span<const std::uint8_t>)>;
  explicit PdfFile(Write write);

  // The number of an object to be written later.
  int Reserve();
  // Object `number` holding `body` (a dictionary, an array, a number...).
  void Object(int number, std::string_view body);
  // A stream object: its dictionary's entries besides /Length and /Filter, and its data,
  // compressed where the build can.
  void Stream(int number, std::string_view entries, std::span<const std::uint8_t> data);
  // The cross-reference table and trailer; false when a write failed or a reserved
  // object was never written.
  bool Finish(int root, int info);

 private:
  void Put(std::string_view bytes);

  Write write_;
  bool written_ = true;
  std::size_t offset_ = 0;
  std::vector<std::size_t> offsets_;  // of object n at n - 1; 0 until it is written
};

// The data compressed for /FlateDecode (zlib's format); empty where the build has no
// compression, and the stream goes as it is.
std::vector<std::uint8_t> Deflated(std::span<const std::uint8_t> data);

// A number as a content stream writes it: at most `decimals` after the point, trailing
// zeros dropped ("612", "15.5", "0.967275").
std::string PdfNumber(double value, int decimals);
// Text as a PDF text string: UTF-16BE with its byte-order mark, in hex, so that no
// character of it can end the string early. Bytes that are not UTF-8 are U+FFFD.
std::string PdfTextString(std::string_view utf8);
// A character as UTF-16BE hex digits, as a ToUnicode map gives it.
std::string Utf16Hex(char32_t c);
