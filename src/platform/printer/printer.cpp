/*
 * Gathers printed bytes into lines for a sink opened on first send, or appends them straight to a
 * caller's vector, which must outlive the device. A failure sticks until EndJob reports and clears
 * it.
 */
#include "platform/printer/printer.h"

#include <utility>

#include "platform/host.h"

namespace {

// A line is at most 13 + 49 x 16 + 2 bytes; more than this gathered goes out anyway.
constexpr std::size_t MostGathered = 4096;

}  // namespace

PrinterDevice::PrinterDevice() = default;

PrinterDevice::PrinterDevice(std::vector<std::uint8_t>& bytes) : kept_(&bytes) {}

PrinterDevice::~PrinterDevice() {
  Close();
}

PrinterDevice& PrinterDevice::operator=(PrinterDevice&& other) noexcept {
  if (this != &other) {
    Close();
    sink_ = std::move(other.sink_);
    failed_ = std::exchange(other.failed_, false);
    line_ = std::move(other.line_);
    kept_ = std::exchange(other.kept_, nullptr);
  }
  return *this;
}

void PrinterDevice::Send() {
  if (!sink_) sink_ = OpenPrinterSink();
  // Once failed, the short circuit keeps later bytes from the sink.
  failed_ = failed_ || !sink_->Send(line_);
  line_.clear();
}

void PrinterDevice::Write(std::span<const std::uint8_t> bytes) {
  if (failed_) return;
  if (kept_) {
    kept_->insert(kept_->end(), bytes.begin(), bytes.end());
    return;
  }
  line_.insert(line_.end(), bytes.begin(), bytes.end());
  bool endsLine = bytes.size() >= 2 && bytes[bytes.size() - 2] == 13 && bytes.back() == 10;
  if (endsLine || line_.size() >= MostGathered) Send();
}

bool PrinterDevice::EndJob() {
  if (!line_.empty()) Send();
  bool ok = !failed_;
  // EndPrint comes first so that the sink ends its print even after a failure.
  if (sink_) ok = sink_->EndPrint() && ok;
  failed_ = false;
  return ok;
}

// Gathered bytes are dropped, not sent; EndJob must come first to keep them.
void PrinterDevice::Close() {
  sink_.reset();
  line_.clear();
}
