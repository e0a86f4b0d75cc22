#include "core/dialogs.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "core/password.h"
#include "native/mouse.h"
#include "runtime/datetime.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/rt_part.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"
#include "runtime/screen_kept.h"
#include "runtime/shadow.h"
#include "runtime/strings.h"

namespace bx {
namespace {

int half_up(int n) {
  return (n + 1) / 2;
}

// The text is centred on its first line; a single line stands on row 12,
// a list around it.
BoxText text_at(const std::vector<std::string>& lines, bool single) {
  int w = lines.empty() ? 0 : static_cast<int>(lines[0].size());
  int row = single ? 12 : 12 - half_up(static_cast<int>(lines.size())) + 1;
  return {row, 40 - half_up(w)};
}

void boxer_impl(const std::vector<std::string>& lines, bool single, const std::string& fore,
                const std::string& back, bool wait) {
  auto& sets = rt_state().sets;
  bool old_escape = sets.escape;
  sets.escape = false;
  int old_cursor = SETCURSOR(SC_NONE);

  BoxText at = text_at(lines, single);
  int top, bottom;
  if (single) {
    top = 10;
    bottom = 14;
  } else {
    int k = half_up(static_cast<int>(lines.size()));
    top = 10 - k;
    bottom = 15 + k;
  }
  int h = 40 - at.col;
  int left = 40 - (h + 4);
  int right = 40 + h + 3;
  std::string color =
      (fore.empty() ? G.POPBOXFORE : fore) + "/" + (back.empty() ? G.POPBOXBACK : back);
  uint8_t attr = color_pair_attr(color);

  std::optional<ScreenKept> kept;
  if (wait) kept.emplace(top, left, bottom + 1, right + 2);
  DISPBEGIN();
  SHADOW(top + 1, left + 2, bottom + 1, right + 2, 8);
  for (int r = top; r <= bottom; ++r) put_text(r, left, SPACE(right - left + 1), attr);
  for (size_t i = 0; i < lines.size(); ++i)
    put_text(at.row + static_cast<int>(i), at.col, lines[i], attr);
  DISPEND();

  if (wait) {
    // The whole screen answers a click while the box waits; afterwards the
    // screen below gets its own hot spots and mouse cursor back.
    MouseState mouse;
    if (G.MOUSE) {
      mouse = SAVE_MOUSE();
      KEYS(0, 2000, ' ');
      CR_ON();
    }
    for (;;) {
      int k = INKEY(0);
      if (k == K_F1) {
        run_setkey(K_F1);
        continue;
      }
      break;
    }
    if (G.MOUSE) {
      CR_OFF();
      REST_MOUSE(mouse);
    }
    kept.reset();
  }
  sets.escape = old_escape;
  SETCURSOR(old_cursor);
}

struct RandomSeed {
  double seed = -1;
};

double& random_seed() {
  return rt_part<RandomSeed>().seed;
}

const char kAlphabet[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Without a hash no password can be stored or checked: the run ends with
// the error handler rather than storing an entry unprotected or letting a
// wrong password pass.
[[noreturn]] void hashing_failed() {
  host_error(2, "Password hashing failed");
  throw std::runtime_error("Password hashing failed");
}

std::string hash6(std::string_view password, std::string_view salt) {
  if (sodium_init() < 0) hashing_failed();
  unsigned char salt_bytes[crypto_pwhash_SALTBYTES] = {};
  const char prefix[] = "Braxolin-entry";
  std::memcpy(salt_bytes, prefix, sizeof prefix - 1);
  salt_bytes[14] = static_cast<unsigned char>(salt.size() > 0 ? salt[0] : 0);
  salt_bytes[15] = static_cast<unsigned char>(salt.size() > 1 ? salt[1] : 0);
  unsigned char out[16];
  // Interactive-strength Argon2id: costly to search, quick enough for a
  // password prompt.
  if (crypto_pwhash(out, sizeof out, password.data(), password.size(), salt_bytes, 2,
                    19u * 1024 * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0)
    hashing_failed();
  std::string h;
  uint64_t bits = 0;
  for (int i = 0; i < 5; ++i) bits = (bits << 8) | out[i];
  for (int i = 0; i < 6; ++i) h += kAlphabet[(bits >> (34 - 6 * i)) & 63];
  return h;
}

bool all_capitals(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

BoxText box_text_at(const std::string& text) {
  return text_at({text}, true);
}

BoxText box_text_at(const std::vector<std::string>& lines) {
  return text_at(lines, false);
}

void BOXER(const std::string& text, const std::string& fore, const std::string& back, bool wait) {
  boxer_impl({text}, true, fore, back, wait);
}

void BOXER(const std::vector<std::string>& lines, const std::string& fore, const std::string& back,
           bool wait) {
  boxer_impl(lines, false, fore, back, wait);
}

void SHOW_HEAD(std::string_view name) {
  // Built piece by piece: GCC 12 warns falsely about chained temporaries here.
  std::string title = " ";
  title += static_cast<char>(0xF9);
  title += " Braxolin ";
  title += name;
  title += " v1.00 ";
  title += static_cast<char>(0xF9);
  title += ' ';
  if (title.size() % 2 == 1) title += ' ';
  int len = static_cast<int>(title.size());
  int col = 40 - len / 2;
  DISPBEGIN();
  SETCOLOR("W+/" + G.BACKGROUND);
  SCROLL();
  SETPOS(0, 0);
  put_text(0, col, REPLICATE(CHR(0xDC), len), color_pair_attr(G.HEADBACK + "/" + G.BACKGROUND));
  put_text(1, col, title, color_pair_attr(G.HEADFORE + "/" + G.HEADBACK));
  put_text(2, col, REPLICATE(CHR(0xDF), len), color_pair_attr(G.HEADBACK + "/" + G.BACKGROUND));
  DISPEND();
}

ScrollBar SCROLLBARN(int top, int col, int bottom, int /*ignored*/, int start) {
  ScrollBar b;
  b.top = top;
  b.col = col;
  b.bottom = bottom;
  b.bottom_col = col;
  b.pos = start;
  return b;
}

ScrollBar& SCROLLBARD(ScrollBar& bar) {
  uint8_t attr = attr_or_standard(bar.color);
  DISPBEGIN();
  put_text(bar.top, bar.col, CHR(0xBB), attr);
  for (int r = bar.top + 1; r < bar.bottom; ++r) put_text(r, bar.col, CHR(0xB0), attr);
  put_text(bar.bottom, bar.col, CHR(0xBC), attr);
  DISPEND();
  return bar;
}

ScrollBar& SCROLLBARU(ScrollBar& bar, int current, int total, bool force) {
  int old_cursor = SETCURSOR(SC_NONE);
  int len = bar.bottom - bar.top - 1;
  if (current < 1) current = 1;
  if (total < 1) total = 1;
  int pos;
  if (current == 1) {
    pos = 1;
  } else if (current >= total) {
    pos = len;
  } else {
    pos = static_cast<int>(std::lround(static_cast<double>(current) / total * len));
    if (pos < 1) pos = 1;
  }
  if (pos != bar.pos || force) {
    uint8_t attr = attr_or_standard(bar.color);
    put_text(bar.top + bar.pos, bar.col, CHR(0xB0), attr);
    put_text(bar.top + pos, bar.col, CHR(0xDB), attr);
    bar.pos = pos;
  }
  SETCURSOR(old_cursor);
  return bar;
}

void MOUSY(std::optional<int> row, std::optional<int> col, std::optional<std::string> text,
           std::optional<std::string> hot, std::optional<bool> cursor) {
  if (!G.MOUSE) return;
  std::string t = text.value_or(" ");
  if (row) {
    int c = col.value_or(0);
    std::string color = G.VD ? G.BRFORELO + "/" + G.BACKGROUND : std::string("W/N");
    put_text(*row, c, t, color_pair_attr(color));
    if (hot && !hot->empty())
      KEYS(*row * 80 + c, static_cast<int>(hot->size()), static_cast<unsigned char>((*hot)[0]));
  }
  if (cursor) {
    if (*cursor)
      CR_ON();
    else
      CR_OFF();
  }
}

long RANDOM(long n) {
  double& seed = random_seed();
  if (seed < 0) seed = SECONDS();
  seed = std::fmod(seed * 31415621.0 + 1.0, 100000000.0);
  return std::lround(static_cast<double>(n) * seed / 100000000.0);
}

void set_random_seed(double seed) {
  random_seed() = seed;
}

std::string CODE(std::string_view password, std::string_view salt) {
  if (password.empty()) return {};
  std::string s(salt.substr(0, 2));
  while (s.size() < 2) s += '.';
  return s + hash6(password, s);
}

std::string CODE(std::string_view password) {
  if (password.empty()) return {};
  if (sodium_init() < 0) hashing_failed();
  // About one salt in 1,400 gives 8 capitals; another one is drawn then.
  for (;;) {
    std::string salt;
    salt += kAlphabet[randombytes_uniform(64)];
    salt += kAlphabet[randombytes_uniform(64)];
    std::string stored = CODE(password, salt);
    if (!all_capitals(stored)) return stored;
  }
}

bool PASS_OK(std::string_view typed, std::string_view stored) {
  std::string s = ALLTRIM(stored);
  std::string t = ALLTRIM(typed);
  if (s.empty()) return t.empty();
  if (PASS_DAMAGED(s) || t.empty()) return false;
  return CODE(t, s.substr(0, 2)) == s;
}

bool PASS_DAMAGED(std::string_view stored) {
  std::string s = ALLTRIM(stored);
  if (s.empty()) return false;
  return s.size() != 8 || s.find_first_not_of(kAlphabet) != std::string::npos || all_capitals(s);
}

const std::array<std::array<std::string, 10>, 3> BIG_DIGITS = {{
    {"\xDB\xDF\xDB", "  \xDB", "\xDF\xDF\xDB", "\xDF\xDF\xDB", "\xDB \xDB", "\xDB\xDF\xDF",
     "\xDB\xDF\xDF", "\xDF\xDF\xDB", "\xDB\xDF\xDB", "\xDB\xDF\xDB"},
    {"\xDB \xDB", "  \xDB", "\xDB\xDF\xDF", "\xDF\xDF\xDB", "\xDF\xDF\xDB", "\xDF\xDF\xDB",
     "\xDB\xDF\xDB", "  \xDB", "\xDB\xDF\xDB", "\xDF\xDF\xDB"},
    {"\xDF\xDF\xDF", "  \xDF", "\xDF\xDF\xDF", "\xDF\xDF\xDF", "  \xDF", "\xDF\xDF\xDF",
     "\xDF\xDF\xDF", "  \xDF", "\xDF\xDF\xDF", "\xDF\xDF\xDF"},
}};

}  // namespace bx
