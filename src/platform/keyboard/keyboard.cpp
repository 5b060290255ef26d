#include "platform/keyboard/keyboard.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard/console.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/key_script.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "platform/signal_wake.h"
#include "platform/video/video.h"

namespace {

constexpr std::size_t MaxLine = 255;

std::vector<ScriptItem> script;
std::size_t next = 0;

void WaitUntilSignalled() {
  unsigned seen = SignalsSeen();
  if (!HostWindowOpen()) return WaitForSignal(seen);
  while (SignalsSeen() == seen && !TerminationSignal()) PumpHostKeys(-1);
}

// What the script does between its keys happens when the program gets there, that is,
// when it waits for the key after.
void RunScriptActions() {
  while (next < script.size()) {
    const ScriptItem& item = script[next];
    if (item.What == ScriptItem::Kind::Snapshot) {
      ++next;
      TakeSnapshot(item.Path);
    } else if (item.What == ScriptItem::Kind::Wait) {
      ++next;
      WaitUntilSignalled();
    } else {
      return;
    }
  }
}

// Sleeps in the window's event wait until a key is in the buffer or a signal came.
void WaitForWindowKey() {
  unsigned seen = SignalsSeen();
  while (!KeyWaiting() && SignalsSeen() == seen && !TerminationSignal()) {
    PumpHostKeys(-1);
  }
}

// Told by the system to end: the run ends at the key read, where the document is
// whole, so that it can be rescued on the way out.
void EndOnTermination() {
  if (int signal = TerminationSignal()) EndProgram(128 + signal);
}

bool KeysFromTerminal() {
  return next == script.size() && !KeyWaiting() && !HostWindowOpen() &&
         VideoSetting() != VideoKind::Headless;
}

}  // namespace

void LoadKeyScript() {
  InstallSignalHandlers();
  KeyScript parsed = ParseKeyScript(Setting("ZYLK3_KEYS"));
  if (!parsed.Error.empty()) {
    std::fprintf(stderr, "zylk3: ZYLK3_KEYS: %s\n", parsed.Error.c_str());
    EndProgram(2);
  }
  script = std::move(parsed.Items);
  next = 0;
  ResetKeyQueue();
  ResetHostKeys();
  ResetTerminalInput();
}

KeyPair ReadKeyCodes() {
  InstallSignalHandlers();
  // Whatever shows the screen shows what the program drew before it waits for its next
  // key, the script's as much as the user's; a key already in the buffer is no wait.
  if (!KeyWaiting()) PresentScreen();
  for (;;) {
    EndOnTermination();
    RunScriptActions();
    EndOnTermination();
    if (std::optional<KeyPair> key = TakeBreakKey()) return *key;
    if (next < script.size()) {
      const ScriptItem& item = script[next++];
      if (item.What != ScriptItem::Kind::Break) return item.Key;
      RaiseBreak();
      continue;
    }
    if (std::optional<KeyPair> key = TakeTypedKey()) return *key;
    if (HostWindowOpen()) {
      WaitForWindowKey();
    } else if (VideoSetting() == VideoKind::Headless) {
      std::fprintf(stderr, "zylk3: the key script ran out while the program waited for a key\n");
      EndProgram(124);
    } else if (MonitorOpen() && TerminalInputEnded()) {
      // The text phase reads Enter at the end of input, as DOS does; an editor given
      // Enter for ever would never come back.
      std::fprintf(stderr,
                   "zylk3: the keyboard's input ended while the program waited for a key\n");
      EndProgram(1);
    } else if (std::optional<KeyPair> key = TerminalReadKey()) {
      return *key;
    }
  }
}

bool TakeBreakRequest() {
  if (HostWindowOpen()) PumpHostKeys(0);
  return ForgetBreak();
}

// As DOS reads a line: typed characters are echoed, Backspace takes the last one back,
// Enter ends the line; what does not fit is neither kept nor shown.
bool EditLine(std::string& line, KeyPair key, std::size_t room) {
  if (key.Ascii == '\r') {
    ConsoleWrite("\r\n");
    return true;
  }
  if (key.Ascii == '\b') {
    if (!line.empty()) {
      line.pop_back();
      ConsoleWrite("\b \b");
    }
  } else if (key.Ascii >= 32 && key.Ascii != 127 && line.size() < room) {
    line += static_cast<char>(key.Ascii);
    ConsoleWrite(line.substr(line.size() - 1));
  }
  return false;
}

bool SpellOutText(KeyPair key) {
  if (key != TextKey) return false;
  Translated text = TakeQueuedText();
  QueueKeysFirst(text.Pairs);
  if (text.Bell) Beep();
  return true;
}

std::string ConsoleReadLine() {
  std::string line;
  for (;;) {
    if (BreakRequested()) ActOnBreak();
    RunScriptActions();
    if (KeysFromTerminal()) {
      line += TerminalReadLine(MaxLine - line.size());
      if (BreakRequested()) ActOnBreak();
      EndOnTermination();
      return line;
    }
    KeyPair key = ReadKeyCodes();
    if (BreakRequested()) ActOnBreak();
    if (!SpellOutText(key) && EditLine(line, key, MaxLine)) return line;
  }
}
