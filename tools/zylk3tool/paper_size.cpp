#include "tools/zylk3tool/paper_size.h"

#include <cups/cups.h>
#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/ascii.h"

namespace {

// A size in millimetres, as the print system and the locale give it; Letter and A4 as
// their exact sizes (a locale's Letter is 216 by 279 mm).
Paper PaperOfMillimetres(double width, double height) {
  auto near = [&](Paper paper) {
    return std::abs(width - paper.Width * 25.4) < 1 && std::abs(height - paper.Height * 25.4) < 1;
  };
  for (Paper paper : {LetterPaper, A4Paper})
    if (near(paper)) return paper;
  return {width / 25.4, height / 25.4};
}

// The destination's media-default (iso_a4_210x297mm), as print dialogs ask it. libcups'
// own cupsGetDestMediaDefault answers from the locale where the queue sets no media
// option, so the attribute is read itself.
std::optional<Paper> PrinterPaper() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return {};
  std::optional<Paper> paper;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    ipp_attribute_t* media = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA);
    const char* name = media ? ippGetString(media, 0, nullptr) : nullptr;
    pwg_media_t* size = name ? pwgMediaForPWG(name) : nullptr;
    if (size && size->width > 0 && size->length > 0)
      paper = PaperOfMillimetres(size->width / 100.0, size->length / 100.0);
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
  return paper;
}

// The paper's name as libpaper keeps it: the first word of the file that is not a comment.
std::optional<Paper> SystemPaper() {
  if (const char* named = std::getenv("PAPERSIZE"); named && *named) return PaperNamed(named);
  const char* file = std::getenv("PAPERCONF");
  std::ifstream in(file && *file ? file : "/etc/papersize");
  std::string word;
  while (in >> word) {
    if (word.starts_with('#')) {
      std::getline(in, word);
      continue;
    }
    return PaperNamed(word);
  }
  return {};
}

// The locale's paper, as LC_ALL, LC_PAPER or LANG name it.
std::optional<Paper> LocalePaper() {
  std::string_view name;
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      name = value;
      break;
    }
  }
  // The C locale (C.UTF-8 too) says nothing of the user's paper.
  if (name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.")) return {};
  locale_t locale = newlocale(LC_PAPER_MASK, std::string(name).c_str(), nullptr);
  if (!locale) return {};
  // glibc gives the locale's paper in millimetres, a number in the place of the text.
  auto millimetres = [&](nl_item item) {
    union {
      const char* text;
      unsigned int number;
    } value{nl_langinfo_l(item, locale)};
    return static_cast<double>(value.number);
  };
  double width = millimetres(_NL_PAPER_WIDTH), height = millimetres(_NL_PAPER_HEIGHT);
  freelocale(locale);
  if (width <= 0 || height <= 0) return {};
  return PaperOfMillimetres(width, height);
}

}  // namespace

std::optional<Paper> PaperNamed(std::string_view name) {
  std::string lower;
  for (char c : name) lower += AsciiLower(c);
  if (lower == "a4") return A4Paper;
  if (lower == "letter") return LetterPaper;
  return {};
}

Paper DesktopPaper() {
  if (std::optional<Paper> paper = PrinterPaper()) return *paper;
  if (std::optional<Paper> paper = SystemPaper()) return *paper;
  if (std::optional<Paper> paper = LocalePaper()) return *paper;
  return LetterPaper;
}
