// LPT1 in the browser: the file ZYLK3_PRINTER names in the page's folder (lpt1.prn by
// default), appended to. A print is gathered until its end, then stored whole; only a print
// that reached the browser's storage counts, and it is shown in the page's print view.
// There are no commands to pipe prints to.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos/write_fully.h"
#include "platform/host.h"
#include "platform/page.h"
#include "platform/printer/ink_placement.h"
#include "platform/printer/printer_interpreter.h"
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
                  static_cast<int>(places.size() / 3), bytes.data(),
                  static_cast<int>(bytes.size()));
  }
}

// The print is gathered whole; only its store at the end can fail.
class PagePrinter : public PrinterSink {
 public:
  ~PagePrinter() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool Send(std::span<const std::uint8_t> bytes) override {
    print_.insert(print_.end(), bytes.begin(), bytes.end());
    return true;
  }

  // fsync is where the page's folder is stored in the browser's storage.
  bool EndPrint() override {
    if (print_.empty()) return true;
    bool ok = (fd_ >= 0 || Open()) && WriteFully(fd_, print_) && ::fsync(fd_) == 0;
    if (ok) ShowPrint(print_);
    print_.clear();
    return ok;
  }

 private:
  bool Open() {
    std::string setting = Setting("ZYLK3_PRINTER");
    if (setting.empty()) setting = "lpt1.prn";
    if (setting[0] == '|') return false;
    fd_ = ::open(setting.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    return fd_ >= 0;
  }

  int fd_ = -1;
  std::vector<std::uint8_t> print_;
};

}  // namespace

std::unique_ptr<PrinterSink> OpenPrinterSink() {
  return std::make_unique<PagePrinter>();
}
