// Text at the host boundary: text files of the editor as UTF-8 or CP437,
// and names typed on the CP437 screen as host names.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "runtime/host_text.h"

namespace bx {
namespace {

// Every code point of a few scripts, well past the free stand-in bytes.
std::string many_characters() {
  std::string s;
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 60; ++cp) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
    s += ' ';
  }
  return s;
}

TEST(HostText, LoadAndSaveKeepEveryByte) {
  struct Case {
    const char* what;
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"accents CP437 has",
       "Gr\xc3\xbc\xc3\x9f"
       "e, caf\xc3\xa9\r\n",
       true},
      {"euro, l with stroke, CJK",
       "\xe2\x82\xac 5, \xc5\x82\xc3\xb3"
       "d\xc5\xba, \xe4\xb8\xad\n",
       true},
      {"glyphs CP437 gives the control bytes", "\xe2\x98\xba \xe2\x99\xa5 \xe2\x8c\x82\n", true},
      {"control bytes of the file itself", "a\x01\x02\x1b[0m \xe2\x82\xac\x7f\n", true},
      {"more characters than stand-ins", many_characters(), true},
      {"invalid UTF-8 is CP437", "caf\xe9 \xc3\xbc \xff\xfe\r\n", false},
      {"overlong form is not UTF-8", "\xc0\xaf \xc3\xbc", false},
      {"surrogate is not UTF-8", "\xed\xa0\x80 \xc3\xbc", false},
      {"cut off at the end", "\xc3\xbc\xe2\x82", false},
      {"CP437 box lines", "\xc9\xcd\xcd\xbb\r\n\xc8\xcd\xcd\xbc\r\n", false},
      {"plain ASCII is CP437", "PATH C:\\DOS\r\n", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    HostText t = text_from_host(c.bytes, false);
    EXPECT_EQ(t.utf8, c.utf8) << c.what;
    EXPECT_EQ(text_to_host(t, t.text), c.bytes) << c.what;
    // Taken over and converted in its own room, then saved in pieces of
    // three bytes: the same.
    HostText moved = take_text_from_host(std::string(c.bytes), false);
    EXPECT_EQ(moved.text, t.text) << c.what;
    HostEncoder to_host(moved);
    std::string saved;
    for (size_t i = 0; i < moved.text.size(); i += 3)
      saved += to_host.add(std::string_view(moved.text).substr(i, 3));
    EXPECT_EQ(saved, c.bytes) << c.what;
  }
}

TEST(HostText, EditsTouchOnlyWhatWasEdited) {
  // "Grüße € ł 中" with a line end; ü and ß are CP437's 0x81 and 0xE1.
  std::string file =
      "Gr\xc3\xbc\xc3\x9f"
      "e \xe2\x82\xac \xc5\x82 \xe4\xb8\xad\n";
  HostText t = text_from_host(file, false);
  ASSERT_TRUE(t.utf8);
  EXPECT_EQ(t.text.substr(0, 6),
            "Gr\x81\xe1"
            "e ");
  ASSERT_EQ(t.text.size(), 12u);  // one byte a character
  // Typing "ä" (0x84) at the front and deleting the euro sign.
  std::string edited = "\x84" + t.text.substr(0, 6) + t.text.substr(8);
  EXPECT_EQ(text_to_host(t, edited),
            "\xc3\xa4Gr\xc3\xbc\xc3\x9f"
            "e \xc5\x82 \xe4\xb8\xad\n");
  // A CP437 file stays CP437: a typed ß is one byte.
  HostText dos = text_from_host(
      "Stra\xe1"
      "e\r\n",
      false);
  EXPECT_EQ(text_to_host(dos, "\xe1" + dos.text),
            "\xe1Stra\xe1"
            "e\r\n");
  // A new file is UTF-8.
  HostText fresh = text_from_host("", true);
  EXPECT_EQ(text_to_host(fresh,
                         "Gr\x81\xe1"
                         "e"),
            "Gr\xc3\xbc\xc3\x9f"
            "e");
}

TEST(HostText, TypedNamesBecomeUtf8PickedNamesKeepTheirBytes) {
  struct Case {
    const char* typed;
    const char* filled;
    const char* want;
  } cases[] = {
      {"gr\x81n.txt", "", "gr\xc3\xbcn.txt"},             // typed: UTF-8, case kept
      {"My Notes.TXT", "", "My Notes.TXT"},               // blanks and case kept
      {"/usr/bin/less", "", "/usr/bin/less"},             // a host path as typed
      {"?.txt", "\xe2\x82\xac.txt", "\xe2\x82\xac.txt"},  // shown as "?", left alone
      {"x.txt", "\xe2\x82\xac.txt", "x.txt"},             // changed: what was typed
      {"caf\x82", "caf\xc3\xa9", "caf\xc3\xa9"},          // the same name either way
  };
  for (const auto& c : cases) EXPECT_EQ(typed_host_name(c.typed, c.filled), c.want) << c.typed;
}

}  // namespace
}  // namespace bx

namespace bx {
namespace {

// Text leaving for a host program: UTF-8 (plain ASCII included) as it is,
// anything else read as CP437.
TEST(HostText, TextForTheHostByTheOneRule) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},  // UTF-8 stays
      {"Gr\x81\xE1"
       "e",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},                                                     // CP437 ü ß
      {"\xC0\xAF", "\xE2\x94\x94\xC2\xBB"},                      // overlong: CP437 └»
      {"\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87"},              // surrogate: CP437
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},  // 日本
  };
  for (const Case& c : cases) EXPECT_EQ(host_utf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace bx
