// What a terminal sends for its keys, decoded into the pairs of the same keys.
#include "platform/keyboard/terminal_keys.h"

#include <gtest/gtest.h>

#include "keyboard_helpers.h"

namespace {

// The field used says how many bytes the key took. The rest stays for the next call, so ab uses 1
// and leaves the b.
struct Case {
  const char* bytes;
  std::size_t length;  // of bytes (they may hold a 0)
  std::size_t used;
  const char* pair;
};

// A break is asked about first, because the pair of such a key says nothing here.
std::string Describe(const TerminalKey& key) {
  if (key.Break) return "break";
  return Hex(key.Pair);
}

// Fills two fields of a row at once. It needs a string literal, whose sizeof counts zero bytes
// inside it; strlen would make the row for character 0 empty.
#define BYTES(s) s, sizeof(s) - 1

// In xterm's sequences the number after the semicolon is 1 plus 1 for Shift, 2 for Alt and 4 for
// Ctrl, so 2 is Shift, 3 is Alt and 5 is Ctrl. Esc before a letter is Alt, in either case of the
// letter. Esc before a whole sequence is Esc alone and uses 1 byte, so the arrow after it is
// decoded next. A sequence that names no key still reports its full length; otherwise its tail
// would be typed as characters.
TEST(TerminalKeys, DecodesTheUsualBytesAndSequences) {
  const Case cases[] = {
      {BYTES("a"), 1, "1E61"},
      {BYTES("A"), 1, "1E41"},
      {BYTES("ab"), 1, "1E61"},
      {BYTES("\r"), 1, "1C0D"},
      {BYTES("\n"), 1, "1C0A"},
      {BYTES("\t"), 1, "0F09"},
      {BYTES("\x7f"), 1, "0E08"},  // the erase character
      {BYTES("\b"), 1, "0E7F"},
      {BYTES("\x01"), 1, "1E01"},
      {BYTES("\x1a"), 1, "2C1A"},
      {BYTES("\0"), 1, "0300"},
      {BYTES("\x1c"), 1, "2B1C"},
      {BYTES("\x1d"), 1, "1B1D"},
      {BYTES("\x1e"), 1, "071E"},
      {BYTES("\x1f"), 1, "0C1F"},
      {BYTES("\x03"), 1, "break"},
      {BYTES("\xd0\x96"), 1, "none"},  // no PC key types it
      // Cursor and function keys, xterm's way and the VT way.
      {BYTES("\x1b[A"), 3, "4800"},
      {BYTES("\x1b[B"), 3, "5000"},
      {BYTES("\x1b[C"), 3, "4D00"},
      {BYTES("\x1b[D"), 3, "4B00"},
      {BYTES("\x1bOA"), 3, "4800"},
      {BYTES("\x1b[H"), 3, "4700"},
      {BYTES("\x1b[F"), 3, "4F00"},
      {BYTES("\x1bOF"), 3, "4F00"},
      {BYTES("\x1b[1~"), 4, "4700"},
      {BYTES("\x1b[2~"), 4, "5200"},
      {BYTES("\x1b[3~"), 4, "5300"},
      {BYTES("\x1b[4~"), 4, "4F00"},
      {BYTES("\x1b[5~"), 4, "4900"},
      {BYTES("\x1b[6~"), 4, "5100"},
      {BYTES("\x1b[Z"), 3, "0F00"},
      {BYTES("\x1bOP"), 3, "3B00"},
      {BYTES("\x1bOS"), 3, "3E00"},
      {BYTES("\x1b[15~"), 5, "3F00"},
      {BYTES("\x1b[17~"), 5, "4000"},
      {BYTES("\x1b[21~"), 5, "4400"},
      {BYTES("\x1b[23~"), 5, "none"},  // F11
      {BYTES("\x1b[24~x"), 5, "none"},
      {BYTES("\x1b[[A"), 4, "3B00"},  // the Linux console
      {BYTES("\x1b[[E"), 4, "3F00"},
      // With xterm's modifiers.
      {BYTES("\x1b[1;5C"), 6, "7400"},
      {BYTES("\x1b[1;5D"), 6, "7300"},
      {BYTES("\x1b[1;5H"), 6, "7700"},
      {BYTES("\x1b[1;5F"), 6, "7500"},
      {BYTES("\x1b[5;5~"), 6, "8400"},
      {BYTES("\x1b[6;5~"), 6, "7600"},
      {BYTES("\x1b[1;5A"), 6, "none"},
      {BYTES("\x1b[1;2P"), 6, "5400"},
      {BYTES("\x1b[1;3P"), 6, "6800"},
      {BYTES("\x1b[15;5~"), 7, "6200"},
      {BYTES("\x1b[19;2~"), 7, "5B00"},
      // Alt as Esc before the key.
      {BYTES("\x1bx"), 2, "2D00"},
      {BYTES("\x1bX"), 2, "2D00"},
      {BYTES("\x1b"
             "1"),
       2, "7800"},
      {BYTES("\x1b;"), 2, "none"},
      {BYTES("\x1b\x7f"), 2, "none"},
      {BYTES("\x1b\x1b[A"), 1, "011B"},
      // What is not a key is passed over whole.
      {BYTES("\x1b[?1;2c"), 7, "none"},
      {BYTES("\x1b[200~"), 6, "none"},
      {BYTES("\x1bOz"), 3, "none"},
  };
  for (const Case& c : cases) {
    // The length is passed along because the bytes may hold a 0. The flag says that more bytes may
    // still come, and 127 is the terminal's erase character.
    TerminalKey key = DecodeTerminalKey({c.bytes, c.length}, true, 127);
    EXPECT_EQ(key.Used, c.used) << testing::PrintToString(std::string(c.bytes, c.length));
    EXPECT_EQ(Describe(key), c.pair) << testing::PrintToString(std::string(c.bytes, c.length));
  }
}

// Whichever of the two codes is the erase character is plain Backspace, and the other becomes
// Backspace with Ctrl. Here the roles are the reverse of those in the table above.
TEST(TerminalKeys, BackspaceIsTheTerminalsEraseCharacter) {
  EXPECT_EQ(Hex(DecodeTerminalKey("\b", true, '\b').Pair), "0E08");
  EXPECT_EQ(Hex(DecodeTerminalKey("\x7f", true, '\b').Pair), "0E7F");
}

// Used is 0 when the bytes begin a sequence and more may come: the caller keeps them and asks
// again with more. Once none can come, the first byte is taken as the Esc key, and what follows
// it, such as [1;5, is left to be decoded as ordinary keys.
TEST(TerminalKeys, WaitsForTheRestOfASequenceUnlessNoneCanCome) {
  for (const char* start : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[["}) {
    EXPECT_EQ(DecodeTerminalKey(start, true, 127).Used, 0u) << start;
    TerminalKey alone = DecodeTerminalKey(start, false, 127);
    EXPECT_EQ(alone.Used, 1u) << start;
    EXPECT_EQ(Hex(alone.Pair), "011B") << start;
  }
  // No bytes at all also give 0, so a caller cannot take 0 to mean that a sequence has begun.
  EXPECT_EQ(DecodeTerminalKey("", true, 127).Used, 0u);
}

}  // namespace
