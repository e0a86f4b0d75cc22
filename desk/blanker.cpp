#include "desk/blanker.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/dialogs.h"
#include "core/shared.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/screen_kept.h"
#include "runtime/strings.h"

namespace bx {
namespace {

const std::array<const char*, 15> MESSARR = {
    "... Press any key ...",          "... Squeeze any key ...",
    "... Fondle any key ...",         "... Save the screen ...",
    "... Connect the dots ...",       "... Screen savers anonymous ...",
    "... Stop looking at me ...",     "... I taught I thaw a puddy tat ...",
    "... Catch the wave ...",         "... Depress any key ...",
    "... Pound any key ...",          "... Press the ANY key ...",
    "... I'm having so much fun ...", "... You are feeling sleepy ...",
    "... Bounce Bounce Bounce ...",
};

const std::array<const char*, 15> kColourPalette = {
    "B", "G", "BG", "R", "RB", "GR", "W", "N+", "B+", "G+", "BG+", "R+", "RB+", "GR+", "W+"};

// One trail per cell of the screen is already more than can be told apart;
// a larger count only costs time.
constexpr long kMaxTrails = kRows * kCols;

struct Trail {
  std::vector<TrailPos> pos;  // oldest first, the head last
  std::vector<uint8_t> attr;  // one per position
};

}  // namespace

TrailPos next_head(TrailPos p, TrailPos q) {
  TrailPos n = p;
  auto up = [](int row) { return row == 0 ? 1 : row - 1; };
  auto down = [](int row) { return row == kRows - 1 ? kRows - 2 : row + 1; };
  auto leftward = [](int col) { return col == 0 ? 1 : col - 1; };
  auto rightward = [](int col) { return col == kCols - 1 ? kCols - 2 : col + 1; };
  // The four directions are tested in this order and a later match wins, so
  // that a trail standing still (p = q) heads down and to the right.
  if (p.row <= q.row && p.col <= q.col) n = {up(p.row), leftward(p.col)};
  if (p.row >= q.row && p.col <= q.col) n = {down(p.row), leftward(p.col)};
  if (p.row <= q.row && p.col >= q.col) n = {up(p.row), rightward(p.col)};
  if (p.row >= q.row && p.col >= q.col) n = {down(p.row), rightward(p.col)};
  return n;
}

void BLANKER(std::optional<std::string> count, std::optional<std::string> message,
             std::optional<std::string> step) {
  Proc proc("BLANKER");
  long n = count ? static_cast<long>(VAL(*count)) : 1;
  n = std::clamp(n, 0L, kMaxTrails);
  double seconds = step ? VAL(*step) : 0.01;

  ScreenKept kept;
  SETCOLOR("W/N, W/N");
  SETCURSOR(SC_NONE);

  std::string text = RTRIM(message.value_or(""));
  if (EMPTY(text)) text = MESSARR[RANDOM(14)];
  const std::string MESS = "  " + text;
  const size_t L = MESS.size();

  std::vector<Trail> trails(n);
  for (auto& t : trails) {
    t.pos.assign(L, TrailPos{});
    int row = static_cast<int>(RANDOM(22)) + 1;
    t.pos.back().row = RANDOM(9) < 5 ? row - 1 : row + 1;
  }
  for (auto& t : trails) {
    int col = static_cast<int>(RANDOM(77)) + 1;
    t.pos.back().col = RANDOM(9) < 5 ? col - 1 : col + 1;
  }

  std::array<uint8_t, 15> CLR;
  for (size_t i = 0; i < CLR.size(); ++i)
    CLR[i] = color_pair_attr(std::string(G.VD ? kColourPalette[i] : "W") + "/N");
  for (auto& t : trails) t.attr.assign(L, CLR[RANDOM(14)]);

  SCROLL();
  SETPOS(0, 0);

  for (;;) {
    if (INKEY(seconds) != 0) break;
    for (const auto& t : trails)
      for (size_t i = L; i-- > 0;)
        put_text(t.pos[i].row, t.pos[i].col, MESS.substr(i, 1), t.attr[i]);
    for (auto& t : trails) {
      t.pos.erase(t.pos.begin());
      t.attr.erase(t.attr.begin());
      t.attr.push_back(CLR[RANDOM(14)]);
    }
    for (auto& t : trails) {
      TrailPos p = t.pos[L - 2];
      TrailPos q = t.pos[L - 3];
      t.pos.push_back(next_head(p, q));
    }
  }
}

}  // namespace bx
