// The help context each prompt of the contact and the label manager sets
// for F1, and that it is cleared again once the prompt is answered.
#include <gtest/gtest.h>

#include "contacts/conman.h"
#include "contacts/lab.h"
#include "core/shared.h"
#include "runtime/keyboard.h"
#include "tests/card_fixture.h"

namespace bx {
namespace {

using ManagerHelp = test::CardTest;

struct Prompt {
  const char* what;
  std::vector<int> keys;  // from the record screen to the prompt
  int help;
  std::vector<int> leave;  // back to the record screen
};

void expect_contexts(test::Harness& h, void (*manager)(), const std::vector<Prompt>& prompts) {
  std::vector<int> seen, after;
  for (const auto& p : prompts) {
    for (int k : p.keys) h.key(k);
    h.then([&] { seen.push_back(G.H); });
    for (int k : p.leave) h.key(k);
    h.then([&] { after.push_back(G.H); });
  }
  h.key('Q').run(manager);
  ASSERT_EQ(seen.size(), prompts.size());
  for (size_t i = 0; i < prompts.size(); ++i) {
    EXPECT_EQ(seen[i], prompts[i].help) << prompts[i].what;
    EXPECT_EQ(after[i], 0) << prompts[i].what;
  }
}

TEST_F(ManagerHelp, EachPromptOfTheContactManagerHasItsContext) {
  G.PORT = "0";
  expect_contexts(h, CONMAN,
                  {{"add", {'A'}, 202, {K_ESC}},
                   {"edit", {'E'}, 203, {K_ESC}},
                   {"delete", {'D'}, 204, {'n'}},
                   {"search", {'S'}, 205, {K_ESC}},
                   {"not found", {'S', 'Q', 'Q', 'Q', K_ENTER}, 206, {' '}},
                   {"no modem", {'C'}, 207, {' '}}});
}

TEST_F(ManagerHelp, EachPromptOfTheLabelManagerHasItsContext) {
  expect_contexts(h, LAB,
                  {{"add", {'A'}, 302, {K_ESC}},
                   {"edit", {'E'}, 303, {K_ESC}},
                   {"delete", {'D'}, 304, {'n'}},
                   {"search", {'S'}, 305, {K_ESC}},
                   {"not found", {'S', K_CTRL_Y, 'Q', 'Q', 'Q', K_ENTER}, 306, {' '}},
                   {"label type", {'L'}, 307, {K_ESC}}});
}

}  // namespace
}  // namespace bx
