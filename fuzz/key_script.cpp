// Any text as a key script: it parses or names what it could not understand.
#include "platform/keyboard/key_script.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyScript script = ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script.Error.empty() && !script.Items.empty()) std::abort();
  // A script of text alone never gives more items than it has characters.
  if (script.Items.size() > size) std::abort();
  return 0;
}
