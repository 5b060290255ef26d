// LPT1: a byte sink that every printed byte reaches at once. ZYLK3_PRINTER names a file
// (appended to and kept open) or `|command` (a pipe to the command, opened for each
// print and closed at its end so that a spooler submits the job); the default is
// lpt1.prn in the current directory, opened at the first byte printed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class PrinterDevice {
 public:
  PrinterDevice() = default;
  // A device that keeps every byte printed in `bytes` instead, for the companion tool,
  // which prints a document without a printer.
  explicit PrinterDevice(std::vector<std::uint8_t>& bytes) : kept_(&bytes) {}
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;
  // A device put in place of another closes the one it replaces.
  PrinterDevice& operator=(PrinterDevice&& other) noexcept;
  ~PrinterDevice();

  // Sends every byte or fails; after a failure the rest of the print is not sent.
  void Write(std::span<const std::uint8_t> bytes);
  bool Failed() const { return failed_; }
  // Ends a print: a pipe is closed and its command's exit status checked. False when
  // any part of the print failed.
  bool EndJob();
  // Closes whatever is open (at the end of the run).
  void Close();

 private:
  bool Open();
  int fd_ = -1;
  pid_t child_ = -1;
  bool failed_ = false;
  std::vector<std::uint8_t>* kept_ = nullptr;
};
