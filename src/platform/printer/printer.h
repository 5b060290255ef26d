// LPT1: a byte sink that every printed byte reaches, a line at a time. ZYLK3_PRINTER
// names a file (appended to and kept open) or `|command` (a pipe to the command, opened
// for each print and closed at its end so that a spooler submits the job); the default
// is lpt1.prn in the current directory, opened at the first byte printed, and never
// through a symbolic link (in a shared directory, another's link could point it at a
// file of the user's). A printer that takes nothing (a pipe nobody reads, a command that
// reads nothing) is waited for only until a break or a signal, which abandons the print.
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

  // Every byte goes out, in order, or the print fails; after a failure the rest of the
  // print is not sent. The bytes of a printed line are gathered and go out together
  // when a write ends the line (ends in CR LF: the printing writes each line end on its
  // own), so that a line costs the system one write rather than one per column.
  void Write(std::span<const std::uint8_t> bytes);
  bool Failed() const { return failed_; }
  // Ends a print: what is gathered goes out, a pipe is closed and its command's exit
  // status checked. False when any part of the print failed or was abandoned.
  bool EndJob();
  // Closes whatever is open (at the end of the run).
  void Close();

 private:
  bool Open();
  void Send();
  bool WaitForCommand();
  int fd_ = -1;
  pid_t child_ = -1;  // the command, leader of a process group of its own
  bool failed_ = false, abandoned_ = false;
  std::vector<std::uint8_t> line_;
  std::vector<std::uint8_t>* kept_ = nullptr;
};
