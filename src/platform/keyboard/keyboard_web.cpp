/*
 * Turns key events that the page packs into an int into entries of the key queue. PumpHostKeys
 * waits, then drains the page's events until a negative value, and PageKeyEvent unpacks each one
 * for the translator, whose Alt entry and pause carry over between events until ResetHostKeys.
 */
#include "platform/keyboard/keyboard_web.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/keyboard/key_queue.h"
#include "platform/keyboard/key_translator.h"
#include "platform/keyboard/translated_keys.h"
#include "platform/page.h"
#include "platform/utf8.h"

namespace {

KeyTranslator translator;

bool Has(int packed, int bit) {
  return (packed & bit) != 0;
}

std::string TakeText() {
  int length = 0;
  std::unique_ptr<char, decltype(&std::free)> text(PageTakeText(&length), &std::free);
  return text ? std::string(text.get(), static_cast<std::size_t>(length)) : "";
}

}  // namespace

void PageKeyEvent(int packed) {
  std::string text = Has(packed, PageKeyBits::Text) ? TakeText() : "";
  HostKey key{.Position = static_cast<KeyPosition>(packed & 0xFF),
              .Mods = {.Shift = Has(packed, PageKeyBits::Shift),
                       .Ctrl = Has(packed, PageKeyBits::Ctrl),
                       .Alt = Has(packed, PageKeyBits::Alt),
                       .NumLock = Has(packed, PageKeyBits::NumLock),
                       .CapsLock = Has(packed, PageKeyBits::CapsLock)},
              .Repeat = Has(packed, PageKeyBits::Repeat),
              .Release = Has(packed, PageKeyBits::Release),
              .Text = static_cast<char32_t>((packed >> 8) & 0xFF)};
  if (key.Position == KeyPosition{}) return QueueText(translator.Text(text));
  if (!text.empty()) {
    std::string_view rest = text;
    char32_t c = TakeUtf8Character(rest);
    // Only a text of exactly one character replaces the packed one: "ab" leaves "b" in rest and
    // changes nothing.
    if (c != NotUtf8 && rest.empty()) key.Text = c;
  }
  // The browser tells AltGr from Alt, but not the key's own character under it.
  if (Has(packed, PageKeyBits::AltGraph)) {
    // AltGrBase stays 0, so the translator judges by the character: '@' on the Q key is typed with
    // scan code 10h, while a 'q' there falls through to Alt+Q.
    key.AltGr = true;
    key.Mods.Alt = true;
    key.Mods.Ctrl = false;
  }
  QueueTranslated(translator.Key(key));
}

void PumpHostKeys(int timeoutMs) {
  PageWaitForKeys(timeoutMs);
  for (int packed; (packed = PageTakeKey()) >= 0;) PageKeyEvent(packed);
}

void ResetHostKeys() {
  translator.Reset();
}
