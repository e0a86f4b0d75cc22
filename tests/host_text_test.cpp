// Text at the host boundary: text files of the editor as UTF-8 or CP437,
// names typed on the CP437 screen as host names, and text bound for the
// host in entry fields.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "runtime/host_entry.h"
#include "runtime/host_text.h"
#include "tests/harness.h"

namespace bx {
namespace {

std::string saved(const TextFile& f) {
  std::string out;
  write_text_file(f, [&](std::string_view piece) { out += piece; });
  return out;
}

// Every code point of a script, far more than any table of stand-ins.
std::string many_characters() {
  std::string s;
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 60; ++cp) s += unicode_utf8(cp) + " ";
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
      {"control bytes of the file itself", "a\x01\x02\x1b[0m \xe2\x82\xac\x7f\n", true},
      {"more characters than a code page", many_characters(), true},
      {"plain ASCII is UTF-8", "PATH C:\\DOS\r\n", true},
      {"no final line end", "one\ntwo", true},
      {"invalid UTF-8 is CP437", "caf\xe9 \xc3\xbc \xff\xfe\r\n", false},
      {"overlong form is not UTF-8", "\xc0\xaf \xc3\xbc", false},
      {"surrogate is not UTF-8", "\xed\xa0\x80 \xc3\xbc", false},
      {"cut off at the end", "\xc3\xbc\xe2\x82", false},
      {"CP437 box lines", "\xc9\xcd\xcd\xbb\r\n\xc8\xcd\xcd\xbc\r\n", false},
      {"an empty file", "", true},
  };
  for (const auto& c : cases) {
    TextFile f = text_file(std::string(c.bytes), false);
    EXPECT_EQ(f.text.utf8, c.utf8) << c.what;
    EXPECT_EQ(saved(f), c.bytes) << c.what;
  }
}

// A new file ends in LF line ends; an existing one keeps its line ends and
// whether it ends in one, whatever lines are added or taken away.
TEST(HostText, LineEndsOfNewAndExistingFiles) {
  auto add_line = [](TextFile& f, const std::string& text) {
    size_t last = f.text.count() - 1;
    if (f.text.line(last).empty()) {
      f.text.edit(last) = text;
    } else {
      f.text.set_eol(last, f.text.style);
      f.text.insert(last + 1, text, Eol::kNone);
    }
  };
  struct Case {
    const char* what;
    std::string before;
    bool new_file;
    std::string after;
  } cases[] = {
      {"new file", "", true, "echo hi\nls\n"},
      {"CR LF, final line end", "a\r\n", false, "a\r\necho hi\r\nls\r\n"},
      {"CR LF, none at the end", "a\r\nb", false, "a\r\nb\r\necho hi\r\nls"},
      {"LF", "a\n", false, "a\necho hi\nls\n"},
      {"one UTF-8 line takes LF", "a", false, "a\necho hi\nls"},
      {"one CP437 line takes CR LF", "\x81", false, "\x81\r\necho hi\r\nls"},
  };
  for (const auto& c : cases) {
    TextFile f = text_file(std::string(c.before), c.new_file);
    add_line(f, "echo hi");
    add_line(f, "ls");
    EXPECT_EQ(saved(f), c.after) << c.what;
  }
  // The empty line the final line end leaves, taken away: the line end stays.
  TextFile f = text_file("one\ntwo\n", false);
  f.text.erase(f.text.count() - 1);
  f.text.set_eol(f.text.count() - 1, Eol::kNone);
  EXPECT_EQ(saved(f), "one\ntwo\n");
}

// Fields of text bound for the host: what CP437 lacks stands in as a
// control byte and comes back whole.
TEST(HostText, HostEntryKeepsWhatTheScreenCannotShow) {
  test::Harness h;
  HostEntry entry;
  // "Łódź/日本 ü", an invalid byte and a tab in a host name.
  const std::string name =
      "\xc5\x81\xc3\xb3"
      "d\xc5\xba/\xe6\x97\xa5\xe6\x9c\xac \xc3\xbc\xff\t";
  std::string shown = entry.shown(name);
  ASSERT_EQ(shown.size(), 11u);  // one column a character
  EXPECT_EQ(shown.substr(1, 2),
            "\xa2"
            "d");  // ó is CP437's
  EXPECT_EQ(shown.substr(8, 1), "\x81");
  EXPECT_EQ(entry.host(shown), name);
  // Edited: the stand-ins still give their characters back; typed CP437
  // becomes UTF-8.
  EXPECT_EQ(entry.host("\x84" + shown.substr(0, 4)),
            "\xc3\xa4\xc5\x81\xc3\xb3"
            "d\xc5\xba");
  // A character typed at the terminal gets a stand-in of its own (the same
  // one for the same character).
  char l = typed_stand_in(0x141);
  EXPECT_EQ(l, shown[0]);
  char kanji = typed_stand_in(0x5B57);
  EXPECT_NE(kanji, 0);
  EXPECT_EQ(entry.host(std::string(1, kanji)), unicode_utf8(0x5B57));
  // Out of stand-ins: a name shown whole still comes back whole.
  std::string many = many_characters();
  EXPECT_EQ(entry.host(entry.shown(many)), many);
}

TEST(HostText, NoStandInsWithoutAHostEntry) {
  test::Harness h;
  EXPECT_EQ(typed_stand_in(0x141), 0);
  {
    HostEntry outer;
    EXPECT_NE(typed_stand_in(0x141), 0);
  }
  EXPECT_EQ(typed_stand_in(0x141), 0);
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
