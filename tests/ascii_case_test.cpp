#include "platform/ascii_case.h"

#include <gtest/gtest.h>

namespace bx {
namespace {

TEST(AsciiCase, ContainsUpperFindsTheNeedleInAnyCase) {
  struct Case {
    const char* text;
    const char* needle;
    bool found;
  } cases[] = {
      {"Smith, John", "SMITH", true},
      {"Goldsmith", "SMITH", true},  // inside a word
      {"smitH", "SMITH", true},      // the whole text
      {"Smit", "SMITH", false},      // needle longer than the text
      {"ssmssmith", "SMITH", true},  // false starts in both cases before it
      {"SmItSmIth", "SMITH", true},
      {"Smith", "", false},  // an empty needle occurs nowhere
      {"", "A", false},
      {"x-ray 42", "-RAY 4", true},          // a first character that is no letter
      {"caf\x82 \x82T\x82", "\x82T", true},  // CP437 bytes compare as they are
      {"\x90T", "\x82T", false},             // no case folding beyond ASCII
      {"abc", "ABCD", false},
      {"aaaaab", "AAB", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(contains_upper(c.text, c.needle), c.found) << c.text << " / " << c.needle;
}

}  // namespace
}  // namespace bx
