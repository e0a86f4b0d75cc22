#include "core/prompt.h"

#include <utility>
#include <vector>

#include "core/shared.h"
#include "native/mouse.h"
#include "native/putkey.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/rt_part.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace bx {
namespace {

struct Def {
  int row = 0;
  int col = 0;
  std::string text;
  ColorSpec color;
  int msg_row = 23;
  int msg_col = 4;
  std::optional<std::string> msg;
  uint8_t msg_attr = 0;
  int hot_pos = 2;
  int hot_code = 0;
  ColorSpec hot_color;
  std::optional<int> home, end, up, down, left, right;
  std::function<void()> action;
};

struct Prompts {
  std::vector<Def> defs;  // the buttons defined for the next menu
  KeyWait clock_wait;     // set_clock_wait's hook
};

std::vector<Def>& defs() {
  return rt_part<Prompts>().defs;
}

KeyWait& clock_wait() {
  return rt_part<Prompts>().clock_wait;
}

char hot_char(const Def& d) {
  if (d.hot_pos < 1 || d.hot_pos > static_cast<int>(d.text.size())) return 0;
  return d.text[d.hot_pos - 1];
}

void draw(const Def& d, bool selected) {
  uint8_t attr = selected ? d.color.enhanced() : d.color.standard();
  uint8_t hot = selected ? d.hot_color.enhanced() : d.hot_color.standard();
  put_text(d.row, d.col, d.text, attr);
  if (char c = hot_char(d)) put_text(d.row, d.col + d.hot_pos - 1, std::string(1, c), hot);
}

// Up and Left step back, Down and Right forward, unless the prompt names a
// target; a target outside the prompts means no move.
int step(int p, int n, const std::optional<int>& target, int dir, bool wrap) {
  if (target) return (*target >= 1 && *target <= n) ? *target : p;
  int q = p + dir;
  if (q < 1) return wrap ? n : 1;
  if (q > n) return wrap ? 1 : n;
  return q;
}

bool is_tab_key(int k) {
  return k == K_PGUP || k == K_PGDN || k == K_CTRL_PGUP || k == K_CTRL_PGDN || k == K_TAB ||
         k == K_ALT_M;
}

}  // namespace

KeyWait set_clock_wait(KeyWait wait) {
  return std::exchange(clock_wait(), std::move(wait));
}

void PR(const Prompt& p) {
  Def d;
  d.row = p.row.value_or(0);
  d.col = p.col.value_or(0);
  d.text = p.text.value_or("");
  d.color = ColorSpec::parse(p.color.value_or(G.MENUFORELO + "/" + G.MENUBACKLO + "," +
                                              G.MENUFOREHI + "/" + G.MENUBACKHI));
  d.msg_row = p.msg_row.value_or(23);
  d.msg_col = p.msg_col.value_or(4);
  d.msg = p.msg;
  d.msg_attr = color_pair_attr(
      p.msg_color.value_or((G.VD ? std::string("BG+/") : std::string("W/")) + G.BACKGROUND));
  d.hot_pos = p.hot_pos.value_or(2);
  d.hot_color = ColorSpec::parse(p.hot_color.value_or(G.MENUHOTLO + "/" + G.MENUBACKLO + "," +
                                                      G.MENUHOTHI + "/" + G.MENUBACKHI));
  char c = hot_char(d);
  // CP437 letters above 127 arrive as key codes 128-255, never negative.
  d.hot_code = static_cast<unsigned char>(UPPER(std::string(1, c))[0]);
  d.home = p.home;
  d.end = p.end;
  d.up = p.up;
  d.down = p.down;
  d.left = p.left;
  d.right = p.right;
  d.action = p.action;

  DISPBEGIN();
  draw(d, false);
  uint8_t shadow = color_pair_attr("N+/" + G.BACKGROUND);
  put_text(d.row, d.col + 20, CHR(0xDC), shadow);
  put_text(d.row + 1, d.col + 1, REPLICATE(CHR(0xDF), 20), shadow);
  if (G.MOUSE && c) KEYS(d.row * 80 + d.col, 21, static_cast<unsigned char>(c));
  DISPEND();
  defs().push_back(std::move(d));
}

int PRTO(int* var, std::string_view name) {
  // A bound action may define prompts of its own; this run works on a copy.
  std::vector<Def> list = std::move(defs());
  defs().clear();
  int old_cursor = SETCURSOR(SC_NONE);
  int n = static_cast<int>(list.size());
  int p = var ? *var : 1;
  if (p < 1 || p > n) p = 1;
  bool done = n == 0;
  if (done) p = 0;

  // A move shows as one update: the display is held from the redraw of the
  // prompt left until the next one is drawn.
  if (!done) DISPBEGIN();
  while (!done) {
    if (var) *var = p;
    bool wrap = rt_state().sets.wrap;
    Def& cur = list[p - 1];
    SavedScreen under_msg;
    if (cur.msg) {
      under_msg = SAVESCREEN(cur.msg_row, cur.msg_col, cur.msg_row,
                             cur.msg_col + static_cast<int>(cur.msg->size()) - 1);
      put_text(cur.msg_row, cur.msg_col, *cur.msg, cur.msg_attr);
    }
    draw(cur, true);
    DISPEND();

    int key = G.CLFLAG && clock_wait() ? clock_wait()() : INKEY(0);
    if (key >= 'a' && key <= 'z') key -= 32;
    int before = p;

    if (SETKEY(key)) {
      run_setkey(key, KeyCall{PROCNAME(0), PROCLINE(0), std::string(name)});
    } else if (key == K_ENTER) {
      if (cur.action)
        cur.action();
      else
        done = true;
    } else if (key == K_ESC) {
      done = true;
      p = 0;
    } else if (key == K_HOME) {
      p = cur.home.value_or(1);
    } else if (key == K_END) {
      p = cur.end.value_or(n);
    } else if (key == K_UP) {
      p = step(p, n, cur.up, -1, wrap);
    } else if (key == K_LEFT) {
      p = step(p, n, cur.left, -1, wrap);
    } else if (key == K_DOWN) {
      p = step(p, n, cur.down, +1, wrap);
    } else if (key == K_RIGHT) {
      p = step(p, n, cur.right, +1, wrap);
    } else if (key == K_F10 || key == K_CTRL_ENTER) {
      if (cur.action)
        cur.action();
      else
        done = true;
      ++G.MAINTF;
    } else if (G.TABFLAG && is_tab_key(key)) {
      done = true;
      p = 0;
    } else if (key == K_ALT_EQUALS) {
      developer_menu();
      ++G.MAINTF;
      done = true;
      FT_PUTKEY(K_ESC);
    } else {
      for (int i = 0; i < n; ++i) {
        if (list[i].hot_code == 0 || list[i].hot_code != key) continue;
        if (i + 1 == p) {
          FT_PUTKEY(K_ENTER);
        } else {
          p = i + 1;
          if (G.DCLICK == "N") FT_PUTKEY(K_ENTER);
        }
        break;
      }
    }
    if (p < 1 || p > n) p = done ? p : 1;

    if (!done) {
      DISPBEGIN();
      draw(list[before - 1], false);
      if (list[before - 1].msg) RESTSCREEN(under_msg);
    }
  }
  // Prompts defined meanwhile by a bound action belong to no menu.
  defs().clear();
  SETCURSOR(old_cursor);
  if (var) *var = p;
  return p;
}

}  // namespace bx
