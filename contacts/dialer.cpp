#include "contacts/dialer.h"

#include <algorithm>
#include <vector>

#include "contacts/cardfile.h"
#include "core/dialogs.h"
#include "core/shared.h"
#include "platform/serial.h"
#include "runtime/achoice.h"
#include "runtime/color.h"
#include "runtime/forms.h"
#include "runtime/keyboard.h"
#include "runtime/memotext.h"
#include "runtime/screen.h"
#include "runtime/screen_kept.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

// The four numbers in the order of the picker and of the record box.
const char* const kNumberFields[] = {"HOMEPHONE", "WORKPHONE", "FAXPHONE", "PAGER"};
constexpr int kPager = 4;

bool no_port() {
  std::string port = ALLTRIM(G.PORT);
  return port.empty() || port == "0";
}

// The user's own number, asked for when the configuration has none. It
// stays in PHONE for the rest of the run; the configuration file is not
// written.
bool own_number() {
  if (has_number(G.PHONE)) return true;
  G.PHONE = std::string(kBlankPhone);
  ScreenKept kept;
  const std::string prompt = "Enter your number:             ";
  BOXER(prompt, "", "", false);
  BoxText at = box_text_at(prompt);
  GETLIST.clear();
  CMD_GET(at.row, at.col + 19, G.PHONE, "PHONE", "999-999-9999", field_color());
  return read_card_form(208, false) && has_number(G.PHONE);
}

// Position (1-4) of the number to call: the only one present, else the
// user's pick over the four numbers of the record box; 0 for Esc.
int pick_number(const std::vector<std::string>& numbers) {
  auto present = std::count_if(numbers.begin(), numbers.end(), has_number);
  if (present == 1)
    return static_cast<int>(std::find_if(numbers.begin(), numbers.end(), has_number) -
                            numbers.begin()) +
           1;
  HelpContext help_context(209);
  std::string former = SETCOLOR(box_color() + "," + field_color());
  int choice = ACHOICE(13, 27, 16, 39, numbers, true);
  SETCOLOR(former);
  return choice;
}

// Tells why the port cannot be used, in lines the box can hold.
void port_trouble(int port) {
  std::string why = mdm_error(port);
  if (why.empty()) why = "The modem port COM" + std::to_string(port) + " does not answer";
  int width = std::min(static_cast<int>(why.size()), 60);
  std::vector<std::string> lines;
  for (int i = 1, n = MLCOUNT(why, width, 4, true); i <= n; ++i)
    lines.push_back(MEMOLINE(why, width, i, 4, true));
  lines.push_back(" ");
  lines.push_back("Press any key ...");
  BOXER(lines);
}

bool open_port(int port) {
  if (MDMOPEN(port) >= 0) return true;
  port_trouble(port);
  return false;
}

// Queues a command; a port that fails on the way is reported and closed.
bool send(int port, const std::string& text) {
  if (MDMSEND(port, text, -1) == static_cast<int>(text.size())) return true;
  port_trouble(port);
  MDMCLOSE(port);
  return false;
}

// The modem is given time for each command; a key ends the pause early.
void pause(double seconds) {
  INKEY(seconds);
}

// The start of both sequences: the box that stays while the modem works,
// the port opened and the modem set up.
bool start(int port, const std::string& box) {
  BOXER(box, "", "", false);
  if (!open_port(port) || !send(port, G.MODEMINIT + "\r\n")) return false;
  pause(3);
  return true;
}

// The number or setting as the box shows it: a byte below a blank as "?".
std::string shown(std::string_view text) {
  std::string out = TRIM(std::string(text));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

// Whether what a call sends can go to the modem; the user is told why not.
bool fit_to_send(const std::string& number, bool page) {
  std::vector<std::string> numbers{number};
  if (page) numbers.push_back(G.PHONE);  // the call-back number goes along
  for (const std::string& value : numbers) {
    if (dialable(value)) continue;
    BOXER(std::vector<std::string>{"Unable to dial " + LEFT(shown(value), 30) + "!", " ",
                                   "A telephone number holds only digits, blanks,",
                                   "* # , + - ( ) and the modem's W P T ! @.", " ",
                                   "Press any key ..."});
    return false;
  }
  // The setup string is the user's own modem command, but a control
  // character in it (a hand-edited configuration) would cut it in two.
  if (std::any_of(G.MODEMINIT.begin(), G.MODEMINIT.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    BOXER(std::vector<std::string>{"Unable to dial: the modem setup string",
                                   LEFT(shown(G.MODEMINIT), 40), "holds a control character.", " ",
                                   "Press any key ..."});
    return false;
  }
  return true;
}

void dial(int port, const std::string& number, const std::string& area) {
  if (!start(port, "Dialing " + number)) return;
  if (!send(port, "ATDT" + dial_digits(number, area) + "\r\n")) return;
  pause(3);
  BOXER("Pick up the phone and press any key ...");
  // The user holds the handset now, so the call goes on after the hang-up.
  MDMCLOSE(port);
}

void page(int port, const std::string& number, const std::string& area) {
  if (!start(port, "Paging " + number)) return;
  if (!send(port, "ATDT" + dial_digits(number, area) + ",,,," + G.PHONE + "#\r\n")) return;
  pause(30);
  MDMCLOSE(port);
  BOXER("Page has been sent! Press any key ...");
}

}  // namespace

bool dialable(std::string_view number) {
  return std::all_of(number.begin(), number.end(), [](char c) {
    return (c >= '0' && c <= '9') ||
           std::string_view(" *#,+-()WwPpTt!@").find(c) != std::string_view::npos;
  });
}

bool has_number(std::string_view number) {
  return std::any_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string dial_digits(std::string_view number, std::string_view own_area) {
  std::string area = LEFT(number, 3);
  std::string prefix = area == own_area || EMPTY(area) ? "" : "1" + area;
  return prefix + RIGHT(number, 9);
}

void call_contact() {
  if (no_port()) {
    HelpContext help_context(207);
    BOXER("No modem port specified in configuration!");
    return;
  }
  if (!own_number()) return;
  std::vector<std::string> numbers;
  for (const char* f : kNumberFields) numbers.push_back(FIELDGET(f));
  int pos = pick_number(numbers);
  std::string area = LEFT(G.PHONE, 3);
  if (pos == 0 || !has_number(numbers[pos - 1])) return;
  if (!fit_to_send(numbers[pos - 1], pos == kPager)) return;
  int port = static_cast<int>(VAL(ALLTRIM(G.PORT)));
  if (pos == kPager)
    page(port, numbers[pos - 1], area);
  else
    dial(port, numbers[pos - 1], area);
}

}  // namespace bx
