// LPT1: what gathers a print and hands it, a line at a time, to the host's printer
// sink (host.h): on the desktop a file or a command, in the browser a file of the
// page's folder and the print view.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class PrinterSink;

class PrinterDevice {
 public:
  PrinterDevice();
  // A device that keeps every byte printed in `bytes` instead, for the companion tool,
  // which prints a document without a printer.
  explicit PrinterDevice(std::vector<std::uint8_t>& bytes);
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;
  // A device put in place of another closes the one it replaces.
  PrinterDevice& operator=(PrinterDevice&& other) noexcept;
  ~PrinterDevice();

  // Every byte goes out, in order, or the print fails; after a failure the rest of the
  // print is not sent. The bytes of a printed line are gathered and go out together
  // when a write ends the line (ends in CR LF: the printing writes each line end on its
  // own), so that a line costs the sink one write rather than one per column.
  void Write(std::span<const std::uint8_t> bytes);
  bool Failed() const { return failed_; }
  // Ends a print: what is gathered goes out and the sink ends the print. False when any
  // part of the print failed or was abandoned.
  bool EndJob();
  // Closes whatever is open (at the end of the run).
  void Close();

 private:
  void Send();
  std::unique_ptr<PrinterSink> sink_;  // opened at the first byte printed
  bool failed_ = false;
  std::vector<std::uint8_t> line_;
  std::vector<std::uint8_t>* kept_ = nullptr;
};
