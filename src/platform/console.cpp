#include "platform/console.h"

#include <unistd.h>

#include <cerrno>

void ConsoleWriteRaw(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void ConsoleWrite(std::string_view text) {
  ConsoleWriteRaw(text);
}

void ConsoleWriteLine(std::string_view text) {
  ConsoleWrite(text);
  ConsoleWrite("\r\n");
}

void Beep() {
  ConsoleWrite("\a");
}
