// The contact manager's Call command against a pseudo-terminal standing in
// for the modem: what reaches the modem, the pauses, the number picker, the
// own-number prompt and the hang-up.
#include <gtest/gtest.h>
#include <poll.h>

#include "contacts/conman.h"
#include "contacts/dialer.h"
#include "core/shared.h"
#include "runtime/keyboard.h"
#include "runtime/strings.h"
#include "tests/card_fixture.h"
#include "tests/pty.h"

namespace bx {
namespace {

const char kBlank[] = "   -   -    ";

class Call : public test::CardTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(modem.ok());
    G.PORT = "2";
    G.PHONE = "303-555-0100";
  }
  void contact(const Row& numbers) {
    fill(CONMAN, "CONTACT.DBF", {numbers},
         {{"NAME", "Callee"},
          {"HOMEPHONE", kBlank},
          {"WORKPHONE", kBlank},
          {"FAXPHONE", kBlank},
          {"PAGER", kBlank}});
  }
  // What the modem was sent since the last look.
  std::string sent() const { return modem.read_all(50); }
  // Whether the port was closed with the modem lines dropped.
  bool hung_up(int wait_ms = 1000) const {
    pollfd p{modem.fd(), POLLIN, 0};
    return poll(&p, 1, wait_ms) == 1 && (p.revents & POLLHUP);
  }
  std::string box_row(int r) const { return ALLTRIM(h.row(r)); }

  test::PtyMaster modem;
  ScopedEnv com2{"BRAXOLIN_COM2", modem.slave_path().c_str()};
};

TEST(DialDigits, AreaCodeOnlyForOtherAreas) {
  struct Case {
    const char* number;
    const char* want;
  } cases[] = {
      {"404-555-0199", "1404-555-0199"},
      {"303-555-0177", "-555-0177"},
      {"   -555-0177", "-555-0177"},  // no area code: a local number
  };
  for (const auto& c : cases) EXPECT_EQ(dial_digits(c.number, "303"), c.want) << c.number;
}

TEST(DialDigits, OnlyTheCharactersOfADialCommandAreDialable) {
  for (const char* ok : {"404-555-0199", "+1 (404) 555-0199", "*67 555-0199", "555-0199,,,12#",
                         "9W555-0199", "T555P0199!@", kBlank, ""})
    EXPECT_TRUE(dialable(ok)) << ok;
  for (const char* bad : {"555\r\nATZ", "555\rATH", "555;ATZ", "555-0199 x12", "555\x1b", "ATZ",
                          "555\x1a", "1-800-FLOWERS"})
    EXPECT_FALSE(dialable(bad)) << bad;
}

TEST_F(Call, ASingleNumberIsDialledAtOnce) {
  struct Case {
    const char* field;
    const char* number;
    const char* dial;
  } cases[] = {
      {"HOMEPHONE", "212-555-0101", "ATDT1212-555-0101\r\n"},
      {"WORKPHONE", "404-555-0199", "ATDT1404-555-0199\r\n"},
      {"FAXPHONE", "303-555-0177", "ATDT-555-0177\r\n"},
  };
  for (const auto& c : cases) {
    contact({{c.field, c.number}});
    std::string init, dial, dialing, pick_up;
    bool open_before_close = false;
    h.key('C').then([&] {
      init = sent();
      dialing = h.at(12, 30, 20);  // the box's text, over the record
    });
    h.key(' ').then([&] { dial = sent(); });  // a key ends the pause early
    h.key(' ').then([&] {
      pick_up = box_row(12);
      open_before_close = !hung_up(0);
    });
    h.key(' ').then([&] { EXPECT_TRUE(hung_up()) << c.field; });
    h.key('Q').run(CONMAN);
    EXPECT_EQ(init, "ATM1\r\n");
    EXPECT_EQ(dial, c.dial);
    EXPECT_EQ(dialing, std::string("Dialing ") + c.number);
    EXPECT_EQ(pick_up, "Pick up the phone and press any key ...");
    EXPECT_TRUE(open_before_close);
  }
}

TEST_F(Call, PausesLastThreeSecondsWithoutAKey) {
  contact({{"WORKPHONE", "404-555-0199"}});
  G.MODEMINIT = "ATZ";
  std::string init, dial;
  h.key('C').then([&] { init = sent(); }).wait(2.9).then([&] { EXPECT_EQ(sent(), ""); });
  h.wait(0.1).then([&] { dial = sent(); }).wait(3).key(' ').key('Q').run(CONMAN);
  EXPECT_EQ(init, "ATZ\r\n");
  EXPECT_EQ(dial, "ATDT1404-555-0199\r\n");
}

TEST_F(Call, PagingSendsTheOwnNumberAndWaitsForTheModem) {
  contact({{"PAGER", "404-555-0123"}});
  std::string page, done;
  h.key('C').then([&] { sent(); }).key(' ');
  h.then([&] { page = sent(); }).wait(29.9).then([&] { EXPECT_FALSE(hung_up(0)); });
  h.wait(0.1).then([&] {
    done = box_row(12);
    EXPECT_TRUE(hung_up());
  });
  h.key(' ').key('Q').run(CONMAN);
  EXPECT_EQ(page, "ATDT1404-555-0123,,,,303-555-0100#\r\n");
  EXPECT_EQ(done, "Page has been sent! Press any key ...");
}

TEST_F(Call, SeveralOrNoNumbersShowThePicker) {
  contact({{"HOMEPHONE", "212-555-0101"}, {"WORKPHONE", "404-555-0199"}});
  uint8_t highlighted = 0, plain = 0;
  h.key('C').then([&] {
    highlighted = h.attr(13, 27);
    plain = h.attr(14, 27);
  });
  h.keys({K_DOWN, K_ENTER}).then([&] { sent(); }).key(' ');
  h.then([&] { EXPECT_EQ(sent(), "ATDT1404-555-0199\r\n"); }).key(' ').key(' ');
  h.key('C').key(K_ESC).key('Q').run(CONMAN);  // Esc: nothing
  EXPECT_NE(highlighted, plain);
  EXPECT_EQ(sent(), "");

  // No number at all: the picker on four blank values, and a choice of any
  // of them does nothing.
  contact({});
  std::vector<std::string> shown;
  h.key('C').then([&] {
    for (int r = 13; r <= 16; ++r) shown.push_back(h.at(r, 27, 12));
  });
  h.keys({K_DOWN, K_DOWN, K_ENTER}).then([&] {
    EXPECT_EQ(box_row(12).find("Dialing"), std::string::npos);
  });
  h.key('Q').run(CONMAN);
  EXPECT_EQ(shown, std::vector<std::string>(4, kBlank));
  EXPECT_EQ(sent(), "");
}

TEST_F(Call, NoPortConfigured) {
  contact({{"WORKPHONE", "404-555-0199"}});
  G.PORT = "0";
  std::string box;
  h.key('C').then([&] { box = box_row(12); }).key(' ').key('Q').run(CONMAN);
  EXPECT_EQ(box, "No modem port specified in configuration!");
  EXPECT_EQ(sent(), "");
}

TEST_F(Call, AskedForTheOwnNumberWhenThereIsNone) {
  struct Case {
    const char* phone;
    std::string typed;
    bool esc;
    const char* kept;
    const char* dial;
  } cases[] = {
      {"", "3035550100", false, "303-555-0100", "ATDT1404-555-0199\r\n"},
      {"   -   -", "4045550100", false, "404-555-0100", "ATDT-555-0199\r\n"},
      {kBlank, "303", true, kBlank, ""},
      {"", "", false, kBlank, ""},  // accepted empty
  };
  for (const auto& c : cases) {
    contact({{"WORKPHONE", "404-555-0199"}});
    G.PHONE = c.phone;
    std::string prompt, dial;
    h.key('C').then([&] { prompt = h.at(12, 24, 19); }).type(c.typed);
    // A full field waits for the Enter that ends the form.
    h.key(c.esc ? K_ESC : K_ENTER);
    if (*c.dial) h.then([&] { sent(); }).key(' ').then([&] { dial = sent(); }).keys({' ', ' '});
    h.key('Q').run(CONMAN);
    EXPECT_EQ(prompt, "Enter your number: ") << c.phone;
    EXPECT_EQ(G.PHONE, c.kept) << c.phone;
    EXPECT_EQ(dial, c.dial) << c.phone;
    EXPECT_EQ(sent(), "");
  }
}

// A number from an imported file or another program may hold a line
// break: dialled as it is, the rest would reach the modem as a command of
// its own. Such a number, or an own number of that kind for a page, is
// refused before anything is sent.
TEST_F(Call, ANumberHoldingALineBreakIsRefusedAndNothingReachesTheModem) {
  struct Case {
    const char* field;
    const char* number;
    const char* phone;
    const char* shown;
  } cases[] = {
      {"WORKPHONE", "555\r\nATZ", "303-555-0100", "Unable to dial 555??ATZ!"},
      {"HOMEPHONE", "404-555\nATH", "303-555-0100", "Unable to dial 404-555?ATH!"},
      {"PAGER", "404-555-0123", "303\r\nATZ", "Unable to dial 303??ATZ!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    contact({{c.field, c.number}});
    G.PHONE = c.phone;
    std::string box;
    h.key('C').then([&] { box = h.text(); }).key(' ').key('Q').run(CONMAN);
    EXPECT_NE(box.find(c.shown), std::string::npos) << box;
    EXPECT_NE(box.find("* # , + - ( ) and the modem's W P T ! @."), std::string::npos) << box;
    EXPECT_EQ(sent(), "");
    EXPECT_FALSE(hung_up(0));  // the port was never opened
  }
  // The setup string is sent as the user wrote it, but not cut in two.
  contact({{"WORKPHONE", "404-555-0199"}});
  G.PHONE = "303-555-0100";
  G.MODEMINIT = "ATZ\rATDT911";
  std::string box;
  h.key('C').then([&] { box = h.text(); }).key(' ').key('Q').run(CONMAN);
  EXPECT_NE(box.find("holds a control character."), std::string::npos) << box;
  EXPECT_EQ(sent(), "");
}

TEST_F(Call, APortThatCannotBeOpenedIsReported) {
  contact({{"WORKPHONE", "404-555-0199"}});
  ScopedEnv com1("BRAXOLIN_COM1", "/nonexistent/modem");
  G.PORT = "1";
  std::string box;
  h.key('C').then([&] { box = h.text(); }).key(' ').key('Q').run(CONMAN);
  EXPECT_NE(box.find("Cannot open COM1 (/nonexistent/modem)"), std::string::npos) << box;
  EXPECT_NE(box.find("Press any key ..."), std::string::npos);
}

}  // namespace
}  // namespace bx
