#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host.h"
#include "platform/keyboard/console.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/key_scans.h"
#include "platform/keyboard/terminal_keys.h"
#include "platform/signal_wake.h"

namespace {

constexpr KeyPair Enter{KeyScan::Enter, 0x0D};
// How long the rest of an escape sequence may take to follow its Esc.
constexpr int SequenceWaitMs = 50;

bool ended = false;
std::string unread;  // bytes read raw and not yet taken as keys

struct SavedMode {
  termios Mode{};
  bool Raw = false;
};
SavedMode saved;

void SetRaw() {
  termios raw = saved.Mode;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  // A read returns as soon as one byte is there; timeouts are left to poll.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) saved.Raw = true;
}

// Raw while it lives: every key reaches the program, Ctrl+C included, unechoed.
class RawMode {
 public:
  RawMode() {
    if (tcgetattr(STDIN_FILENO, &saved.Mode) == 0) SetRaw();
  }
  ~RawMode() { RestoreTerminal(); }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
};

enum class Input { Bytes, Timeout, Signal, End };

// Waits for stdin or a signal; a signal that came after `seen` wins.
Input WaitForInput(unsigned seen, int timeoutMs) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}};
  for (;;) {
    if (SignalsSeen() != seen || TerminationSignal()) return Input::Signal;
    int n = ::poll(fds, 2, timeoutMs);
    // The signal test runs again before the next poll, and the timeout starts afresh.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Input::End;
    // Left undrained, the wake descriptor would end each later poll at once.
    if (fds[1].revents) DrainWake();
    if (SignalsSeen() != seen || TerminationSignal()) return Input::Signal;
    if (n == 0) return Input::Timeout;
    if (fds[0].revents) return Input::Bytes;
  }
}

// Appends what stdin has; false at its end (closed, or the terminal gone).
bool ReadSome(std::string& into) {
  char bytes[256];
  ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
  // Nothing was added but the input is still open, so the caller waits again.
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) {
    ended = true;
    return false;
  }
  into.append(bytes, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

bool TerminalInputEnded() {
  return ended || !isatty(STDIN_FILENO);
}

std::optional<KeyPair> TerminalReadKey() {
  if (TerminalInputEnded()) return Enter;
  unsigned seen = SignalsSeen();
  RawMode raw;
  char erase = static_cast<char>(saved.Mode.c_cc[VERASE]);
  bool more = true;
  for (;;) {
    // Bytes kept from an earlier read are decoded before any wait; a Used of 0 asks for more.
    TerminalKey key = DecodeTerminalKey(unread, more, erase);
    if (key.Used > 0) {
      unread.erase(0, key.Used);
      more = true;
      if (key.Break) {
        RaiseBreak();
        return std::nullopt;
      }
      if (key.Pair) return key.Pair;
      continue;
    }
    switch (WaitForInput(seen, unread.empty() ? -1 : SequenceWaitMs)) {
      case Input::Signal:
        return std::nullopt;
      case Input::Timeout:
        // Nothing followed within 50 ms, so the decoder is told that no more is coming and need
        // not hold back a lone Esc.
        more = false;
        break;
      case Input::End:
        ended = true;
        return Enter;
      case Input::Bytes:
        if (!ReadSome(unread)) return Enter;
        break;
    }
  }
}

std::string TerminalReadLine(std::size_t room) {
  if (TerminalInputEnded()) {
    ConsoleWrite("\r\n");
    return "";
  }
  unsigned seen = SignalsSeen();
  std::string bytes;
  for (;;) {
    std::size_t end = bytes.find('\n');
    if (end != std::string::npos) {
      bytes.resize(end);
      break;
    }
    Input input = WaitForInput(seen, -1);
    if (input == Input::Signal) {
      if (BreakRequested() || TerminationSignal()) return "";
      // Without the new count, WaitForInput would report this same signal over and over.
      seen = SignalsSeen();
      continue;
    }
    if (input == Input::End || !ReadSome(bytes)) {
      // Ended without its Enter: the line end the terminal did not echo.
      ConsoleWrite("\r\n");
      break;
    }
  }
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  // What exceeds room is dropped, not kept for the next line.
  return bytes.substr(0, room);
}

void ResetTerminalInput() {
  ended = false;
  unread.clear();
}

void RestoreTerminal() {
  // Makes a second call do nothing, and keeps a mode that was never saved from being written to
  // the terminal.
  if (!saved.Raw) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved.Mode);
  saved.Raw = false;
}
