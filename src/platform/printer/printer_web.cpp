// LPT1 in the browser: the file ZYLK3_PRINTER names in the page's folder (lpt1.prn by
// default), appended to. A print is gathered until its end, then stored whole; only a print
// that reached the browser's storage counts, and it is shown in the page's print view.
// There are no commands to pipe prints to.
#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "platform/dos/write_fully.h"
#include "platform/page.h"
#include "platform/printer/ink_placement.h"
#include "platform/printer/printer.h"
#include "platform/settings.h"

namespace {

constexpr std::size_t MostPages = 100;

struct NamedPaper {
  const char* Name;
  Paper Size;
};
constexpr NamedPaper Papers[] = {{"letter", LetterPaper}, {"a4", A4Paper}};

// The pages of the print on each paper, a bit a dot as PrintedPage keeps them, one after
// the other, each with its ink placed on the sheet as the preview places it.
void ShowPrint(std::span<const std::uint8_t> bytes) {
  static int prints = 0;
  ++prints;
  for (const NamedPaper& sheet : Papers) {
    const Paper paper = sheet.Size;
    const int columns = PaperColumns(paper);
    std::vector<std::uint8_t> bits;
    std::vector<double> places;
    PrinterInterpreter printer(columns, MostPages, [&](const PrintedPage& page) {
      for (int y = 0; y < FormRows; ++y) {
        std::span<const std::uint8_t> row = page.Row(y);
        bits.insert(bits.end(), row.begin(), row.end());
      }
      InkPlacement place = PlaceInk(page, paper);
      places.insert(places.end(), {place.Scale, place.Left, place.Top});
    });
    printer.Feed(bytes);
    printer.Finish();
    PageShowPrint(prints, sheet.Name, bits.data(), columns, FormRows, places.data(),
                  static_cast<int>(places.size() / 3));
  }
}

}  // namespace

PrinterDevice::~PrinterDevice() {
  Close();
}

PrinterDevice& PrinterDevice::operator=(PrinterDevice&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    child_ = std::exchange(other.child_, -1);  // never a command here
    failed_ = std::exchange(other.failed_, false);
    kept_ = std::exchange(other.kept_, nullptr);
  }
  return *this;
}

bool PrinterDevice::Open() {
  std::string setting = Setting("ZYLK3_PRINTER");
  if (setting.empty()) setting = "lpt1.prn";
  if (setting[0] == '|') return false;
  fd_ = ::open(setting.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

// Gathering cannot fail: only the print's store at its end can.
void PrinterDevice::Write(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t>& into = kept_ ? *kept_ : line_;
  into.insert(into.end(), bytes.begin(), bytes.end());
}

// fsync is where the page's folder is stored in the browser's storage.
bool PrinterDevice::EndJob() {
  if (kept_ || line_.empty()) return true;
  bool ok = (fd_ >= 0 || Open()) && WriteFully(fd_, line_) && ::fsync(fd_) == 0;
  if (ok) ShowPrint(line_);
  line_.clear();
  return ok;
}

void PrinterDevice::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}
