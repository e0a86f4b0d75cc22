#include "platform/keydecode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace bx {
namespace {

struct Piece {
  std::string bytes;
  bool pause = false;  // no further byte arrives within the delay
};

// Decodes pieces as the terminal does: each piece as it arrives, a prefix
// settled only after a pause, and everything settled at the end.
std::vector<int> feed(const std::vector<Piece>& pieces) {
  std::string buf;
  std::vector<int> keys;
  auto drain = [&](bool timed_out) {
    while (!buf.empty()) {
      DecodedInput d = decode_input(buf, timed_out);
      if (d.kind == DecodedInput::kIncomplete) {
        EXPECT_FALSE(timed_out) << "a settled prefix must decode";
        return;
      }
      EXPECT_GT(d.used, 0u);
      EXPECT_LE(d.used, buf.size());
      if (d.kind == DecodedInput::kKey) keys.push_back(d.key);
      if (d.kind == DecodedInput::kMouse) keys.push_back(10000 + d.row * 100 + d.col);
      buf.erase(0, d.used);
    }
  };
  for (const auto& p : pieces) {
    buf += p.bytes;
    drain(false);
    if (p.pause) drain(true);
  }
  drain(true);
  return keys;
}

std::vector<int> keys_of(const std::string& bytes) {
  return feed({Piece{bytes}});
}

TEST(KeyDecode, KeySequencesOfTheCommonTerminals) {
  struct Case {
    const char* bytes;
    std::vector<int> keys;
  } cases[] = {
      // Function keys: xterm, SS3, the Linux console, rxvt.
      {"\x1bOP", {K_F1}},
      {"\x1b[11~", {K_F1}},
      {"\x1b[[A", {K_F1}},
      {"\x1b[[E", {K_F5}},
      {"\x1b[15~", {K_F5}},
      {"\x1b[21~", {K_F10}},
      {"\x1b[1;2P", {K_SH_F1}},
      {"\x1b[1;2R", {shift_fkey(3)}},
      {"\x1b[13;2~", {shift_fkey(3)}},
      {"\x1b[25~", {shift_fkey(3)}},
      {"\x1bO2R", {shift_fkey(3)}},
      {"\x1b[21;5~", {ctrl_fkey(10)}},
      {"\x1b[1;3P", {K_ALT_F1}},
      {"\x1b[1;7P", {K_ALT_F1}},  // Ctrl+Alt: Alt wins as on the PC
      {"\x1b\x1b[11~", {K_ALT_F1}},
      {"\x1b[11^", {K_CTRL_F1}},
      {"\x1b[24~", {}},  // F12 has no code
      // Navigation.
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {K_UP, K_DOWN, K_RIGHT, K_LEFT}},
      {"\x1bOA\x1bOD", {K_UP, K_LEFT}},
      {"\x1b[1~\x1b[7~\x1b[H\x1bOH", {K_HOME, K_HOME, K_HOME, K_HOME}},
      {"\x1b[4~\x1b[8~\x1b[F\x1bOF", {K_END, K_END, K_END, K_END}},
      {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {K_PGUP, K_PGDN, K_INS, K_DEL}},
      {"\x1b[5;5~\x1b[6;5~", {K_CTRL_PGUP, K_CTRL_PGDN}},
      {"\x1b[1;5H\x1b[1;5F", {K_CTRL_HOME, K_CTRL_END}},
      {"\x1b[1;5D\x1b[1;5C\x1bOd", {K_CTRL_LEFT, K_CTRL_RIGHT, K_CTRL_LEFT}},
      {"\x1b[1;2A\x1b[1;5B", {K_UP, K_DOWN}},  // no codes of their own
      // Tab, Enter, Backspace, control letters.
      {"\t\x1b[Z", {K_TAB, K_SH_TAB}},
      {"\r\n", {K_ENTER, K_CTRL_ENTER}},
      {"\x7f\x08", {K_BS, K_BS}},
      {"\x1b\x7f\x1b\x08\x1b[127;3u", {K_ALT_BS, K_ALT_BS, K_ALT_BS}},
      {"\x17\x15", {K_CTRL_W, K_CTRL_U}},  // Ctrl-W is not Ctrl-End
      {"\x1b[127;5u", {K_CTRL_BS}},
      {"\x1b[13;5u\x1b[27;5;97~", {K_CTRL_ENTER, 1}},
      {"\x01\x03\x1a", {1, K_CTRL_C, 26}},  // Ctrl-C is not PgDn
      {"\x1b[99;5u\x1b[27;5;67~", {K_CTRL_C, K_CTRL_C}},
      {"\x1c\x1d\x1e\x1f", {}},  // would read as F1, Ctrl-Home, Ctrl-PgDn/PgUp
      // Alt with letters, digits, "=" and "-".
      {"\x1b=", {K_ALT_EQUALS}},
      {"\x1b-", {K_ALT_MINUS}},
      {"\x1bq\x1bQ\x1bm", {K_ALT_Q, K_ALT_Q, K_ALT_M}},
      {"\x1b"
       "1\x1b"
       "0",
       {K_ALT_1, K_ALT_0}},
      {"\x1b;x", {'x'}},  // Alt-; has no code
      // Characters: UTF-8 to CP437 where it has them.
      {"a Z~", {'a', ' ', 'Z', '~'}},
      {"\xc3\xa9\xe2\x96\x91\xc2\xa0", {0x82, 0xB0, 0xFF}},
      // What CP437 lacks comes as a key of its own, for text bound for the
      // host (the smiley's CP437 code 1 would read as Home).
      {"\xe2\x82\xac\xc5\x81\xe6\x97\xa5", {char_key(0x20AC), char_key(0x141), char_key(0x65E5)}},
      {"\xe2\x98\xba", {char_key(0x263A)}},
      {"\xc2\x85", {}},            // a C1 control stands for nothing
      {"\xff\xc3(a", {'(', 'a'}},  // invalid bytes are dropped one by one
      // Unknown and broken sequences go without a trace.
      {"\x1b[99~x", {'x'}},
      {"\x1b[?1;2c\x1b[1;5E\x1b[200~y", {'y'}},
      {"\x1b[12\x1bOP", {K_F1}},
      {"\x1b[1 q", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keys_of(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

TEST(KeyDecode, EscapeAndTheDelay) {
  EXPECT_EQ(feed({{"\x1b"}}), std::vector<int>{K_ESC});
  EXPECT_EQ(feed({{"\x1b", true}, {"\x1b", true}}), (std::vector<int>{K_ESC, K_ESC}));
  EXPECT_EQ(feed({{"\x1b\x1b"}}), (std::vector<int>{K_ESC, K_ESC}));
  // A letter within the delay makes Alt; after it, Esc and the letter.
  EXPECT_EQ(feed({{"\x1b"}, {"a"}}), std::vector<int>{K_ALT_A});
  EXPECT_EQ(feed({{"\x1b", true}, {"a"}}), (std::vector<int>{K_ESC, 'a'}));
  // Esc "O" settles as Alt-O; an unfinished sequence is dropped.
  EXPECT_EQ(feed({{"\x1bO", true}, {"P"}}), (std::vector<int>{K_ALT_O, 'P'}));
  EXPECT_EQ(feed({{"\x1b[", true}, {"x"}}), std::vector<int>{'x'});
  EXPECT_EQ(feed({{"\x1b[5;", true}, {"5~"}}), (std::vector<int>{'5', '~'}));
  EXPECT_EQ(input_delay_ms("\x1b"), kEscDelayMs);
  EXPECT_EQ(input_delay_ms("\x1bO"), kEscDelayMs);
  EXPECT_GT(input_delay_ms("\x1b[5;"), kEscDelayMs);
}

TEST(KeyDecode, SequencesArrivingInPieces) {
  EXPECT_EQ(feed({{"\x1b["}, {"5;"}, {"5~"}}), std::vector<int>{K_CTRL_PGUP});
  EXPECT_EQ(feed({{"\x1b"}, {"[1;2"}, {"P\x1b"}, {"O"}, {"P"}}), (std::vector<int>{K_SH_F1, K_F1}));
  EXPECT_EQ(feed({{"\xe2"}, {"\x96"}, {"\x91"}}), std::vector<int>{0xB0});
  std::vector<Piece> bytes;
  for (char c : std::string("\x1b[<0;41;13M")) bytes.push_back({std::string(1, c)});
  EXPECT_EQ(feed(bytes), std::vector<int>{10000 + 12 * 100 + 40});
}

TEST(KeyDecode, MousePressesAndTheWheel) {
  struct Case {
    const char* bytes;
    std::vector<int> events;  // 10000 + row * 100 + col
  } cases[] = {
      {"\x1b[<0;41;13M", {10000 + 12 * 100 + 40}},
      {"\x1b[<2;1;1M", {10000}},             // right button
      {"\x1b[<16;5;2M", {10000 + 100 + 4}},  // with Ctrl
      {"\x1b[<0;41;13m", {}},                // release
      {"\x1b[<32;41;13M", {}},               // motion
      {"\x1b[<64;41;13M\x1b[<65;1;1M", {K_WHEEL_UP, K_WHEEL_DOWN}},
      {"\x1b[<66;1;1M\x1b[<65;1;1m", {}},  // sideways; a wheel "release"
      {"\x1b[Ma!!", {K_WHEEL_DOWN}},       // the older report's wheel
      {"\x1b[M !!", {10000}},              // the older report
      {"\x1b[M#!!", {}},                   // its release
  };
  for (const auto& c : cases)
    EXPECT_EQ(keys_of(c.bytes), c.events) << testing::PrintToString(c.bytes);
}

// DOS programs get the PC keyboard's BIOS code of the key the bytes stand
// for, which keeps apart keys of one runtime code (Home and Ctrl-A).
TEST(KeyDecode, BiosCodesOfTheKeys) {
  struct Case {
    const char* bytes;
    int pc;
  } cases[] = {
      {"a", 0x1E61},
      {"A", 0x1E41},
      {"1", 0x0231},
      {"!", 0x0221},
      {" ", 0x3920},
      {"\r", 0x1C0D},
      {"\x7f", 0x0E08},
      {"\t", 0x0F09},
      {"\x01", 0x1E01},
      {"\x1b[H", 0x4700},
      {"\x04", 0x2004},
      {"\x1b[C", 0x4D00},
      {"\x03", 0x2E03},
      {"\x1b[6~", 0x5100},
      {"\x1bOP", 0x3B00},
      {"\x1b[21~", 0x4400},
      {"\x1b[1;2P", 0x5400},
      {"\x1b[15;5~", 0x6200},
      {"\x1b[15;3~", 0x6C00},
      {"\x1bx", 0x2D00},
      {"\x1b"
       "1",
       0x7800},
      {"\x1b[Z", 0x0F00},
      {"\x1b[1;5D", 0x7300},
      {"\x1b[3~", 0x5300},
      {"\x1b[2~", 0x5200},
      {"\xc3\xa4", 0x0084},
      {"\x1b[97;5u", 0x1E01},
  };
  for (const auto& c : cases) {
    DecodedInput d = decode_input(c.bytes, true);
    EXPECT_EQ(d.kind, DecodedInput::kKey) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.pc, c.pc) << testing::PrintToString(c.bytes);
  }
}

// Whatever arrives, each decode takes at least one byte once settled, so the
// terminal's input loop always moves on.
TEST(KeyDecode, AnyBytesMakeProgress) {
  const std::string alphabet = "\x1b[O;<~1259AMPmu\x7f\x08\r\xc3\xa9\xe2\xff$^ ";
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    int len = 1 + static_cast<int>(rng() % 10);
    for (int i = 0; i < len; ++i) s += alphabet[rng() % alphabet.size()];
    std::string_view rest = s;
    while (!rest.empty()) {
      DecodedInput d = decode_input(rest, true);
      ASSERT_NE(d.kind, DecodedInput::kIncomplete) << testing::PrintToString(s);
      ASSERT_GT(d.used, 0u);
      ASSERT_LE(d.used, rest.size());
      rest.remove_prefix(d.used);
    }
  }
}

}  // namespace
}  // namespace bx
