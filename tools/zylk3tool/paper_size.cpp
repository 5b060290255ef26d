#include "tools/zylk3tool/paper_size.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "tools/zylk3tool/tool_files.h"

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

// Where a look-up of the paper went wrong, for the one warning that names them and the
// source that decided in the end.
using Failures = std::vector<std::string>;

// The print system may be a socket that never answers, or one that answers a byte at a
// time; libcups' default connection waits on either without a bound, so the question is
// asked in a child process that is ended at this deadline.
constexpr int PrintSystemMilliseconds = 2000;

// The destination's media-default (iso_a4_210x297mm), as print dialogs ask it; empty
// where there is no destination or it names none. libcups' own
// cupsGetDestMediaDefault answers from the locale where the queue sets no media
// option, so the attribute is read itself.
std::string MediaDefault() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return {};
  std::string name;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    ipp_attribute_t* media = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA);
    if (const char* named = media ? ippGetString(media, 0, nullptr) : nullptr) name = named;
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
  return name;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// MediaDefault, as a child process tells it within PrintSystemMilliseconds.
std::string MediaDefaultInTime(Failures& failures) {
  int answer[2];
  if (::pipe2(answer, O_CLOEXEC) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    WriteAll(answer[1], MediaDefault());
    ::_exit(0);
  }
  ::close(answer[1]);
  std::string name;
  bool told = child < 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(PrintSystemMilliseconds);
  while (!told) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd waiting{answer[0], POLLIN, 0};
    int ready = left.count() > 0 ? ::poll(&waiting, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char piece[256];
    ssize_t n = ::read(answer[0], piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) name.append(piece, static_cast<std::size_t>(n));
    told = n <= 0;
  }
  ::close(answer[0]);
  if (child < 0) return {};
  if (!told) {
    ::kill(child, SIGKILL);
    name.clear();
    failures.push_back("the print system did not answer within " +
                       std::to_string(PrintSystemMilliseconds / 1000) + " seconds");
  }
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return name;
}

std::optional<Paper> PrinterPaper(Failures& failures) {
  std::string name = MediaDefaultInTime(failures);
  pwg_media_t* size = name.empty() ? nullptr : pwgMediaForPWG(name.c_str());
  if (!size || size->width <= 0 || size->length <= 0) return {};
  return PaperOfMillimetres(size->width / 100.0, size->length / 100.0);
}

// The paper's name as libpaper keeps it: the first word of the file that is not a
// comment. A line names it, so only the file's first bytes are read, and only from a
// regular file: a FIFO would be waited on, a device read without end.
std::optional<Paper> PaperOfFile(const std::string& shown, const char* path, Failures& failures) {
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) failures.push_back(shown + " cannot be read: " + std::strerror(errno));
    return {};
  }
  struct stat st {};
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::string text(512, '\0');
  std::size_t got = 0;
  while (regular && got < text.size()) {
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!regular) {
    failures.push_back(shown + " is not a regular file");
    return {};
  }
  std::string_view rest(text.data(), got);
  constexpr std::string_view Blank = " \t\r\n\v\f";
  while (!rest.empty()) {
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(Blank)));
    std::size_t end = rest.find_first_of(rest.starts_with('#') ? std::string_view("\n") : Blank);
    std::string_view word = rest.substr(0, end);
    if (!word.empty() && !word.starts_with('#')) return PaperNamed(word);
    rest.remove_prefix(end == rest.npos ? rest.size() : end);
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

std::string NameOf(Paper paper) {
  if (paper.Width == A4Paper.Width && paper.Height == A4Paper.Height) return "A4";
  if (paper.Width == LetterPaper.Width && paper.Height == LetterPaper.Height) return "Letter";
  char size[64];
  std::snprintf(size, sizeof size, "%.0f by %.0f mm", paper.Width * 25.4, paper.Height * 25.4);
  return size;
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
  Failures failures;
  std::optional<Paper> paper;
  std::string source;
  auto decide = [&](std::optional<Paper> found, std::string from) {
    if (paper || !found) return;
    paper = found;
    source = std::move(from);
  };
  decide(PrinterPaper(failures), "the printer's");
  if (const char* named = std::getenv("PAPERSIZE"); named && *named) {
    decide(PaperNamed(named), "as PAPERSIZE says");
  } else if (!paper) {
    const char* file = std::getenv("PAPERCONF");
    bool set = file && *file;
    std::string shown = set ? "PAPERCONF (" + std::string(file) + ")" : "/etc/papersize";
    decide(PaperOfFile(shown, set ? file : "/etc/papersize", failures), "as " + shown + " says");
  }
  decide(LocalePaper(), "the locale's");
  decide(LetterPaper, "as nothing else names one");
  if (!failures.empty()) {
    std::string said;
    for (const std::string& failure : failures) said += failure + "; ";
    Note("warning: " + said + "the paper is " + NameOf(*paper) + ", " + source);
  }
  return *paper;
}
