#include <gtest/gtest.h>

#include "desk/tutorial.h"
#include "native/mouse.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "tests/harness.h"

namespace bx {
namespace {

TEST(Tutorial, SlidesFitTheBox) {
  for (const Slide& s : TUTORIAL_SLIDES()) {
    EXPECT_LE(s.lines.size(), 14u) << s.title;
    for (const auto& line : s.lines) EXPECT_LE(line.size(), 66u) << line;
  }
}

TEST(Tutorial, PagesForwardAndBackAndEnds) {
  test::Harness h;
  int count = static_cast<int>(TUTORIAL_SLIDES().size());
  h.then([&] {
    EXPECT_NE(h.row(4).find("Welcome to Braxolin"), std::string::npos);
    EXPECT_NE(h.row(21).find("1 of " + std::to_string(count)), std::string::npos);
  });
  h.keys({K_PGDN, K_PGDN, K_PGUP}).then([&] {
    EXPECT_NE(h.row(4).find(TUTORIAL_SLIDES()[1].title), std::string::npos);
  });
  h.keys({K_END}).then(
      [&] { EXPECT_NE(h.row(4).find(TUTORIAL_SLIDES().back().title), std::string::npos); });
  h.key(K_PGDN);
  DISPOUTAT(0, 0, "before");
  auto out = h.run([] { TUTORIAL(); });
  EXPECT_EQ(out.how, test::Harness::End::kReturned);
  EXPECT_EQ(h.at(0, 0, 6), "before");  // the screen is given back

  test::Harness esc;
  MS_ON();
  esc.click(23, 35).then([&] {  // a click on "PgDn next" pages on
    EXPECT_NE(esc.row(4).find(TUTORIAL_SLIDES()[1].title), std::string::npos);
  });
  esc.key(K_ESC);
  EXPECT_EQ(esc.run([] { TUTORIAL(); }).how, test::Harness::End::kReturned);
}

}  // namespace
}  // namespace bx
