#include "runtime/forms.h"

#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/field_edit.h"
#include "runtime/host_entry.h"
#include "runtime/keyboard.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"

namespace bx {
namespace {

struct FieldColors {
  uint8_t unselected;
  uint8_t enhanced;
};

FieldColors colors_of(const Get& g) {
  if (g.color.empty()) {
    const ColorSpec& c = current_colors();
    return {c.unselected(), c.enhanced()};
  }
  ColorSpec pairs = ColorSpec::parse(g.color);
  if (pairs.given >= 2) return {pairs.slot[0], pairs.slot[1]};
  return {pairs.slot[0], pairs.slot[0]};
}

void show(const Get& g, const FieldEdit& f, bool active) {
  std::string text =
      f.buffer().substr(static_cast<size_t>(f.offset()), static_cast<size_t>(f.view_width()));
  if (g.mask != 0)
    for (char& c : text)
      if (c != ' ') c = g.mask;
  FieldColors colors = colors_of(g);
  put_text(g.row, g.col, text, active ? colors.enhanced : colors.unselected);
}

void show_value(const Get& g) {
  FieldEdit f(Picture::parse(g.picture), *g.var);
  show(g, f, false);
}

enum class Exit { kNone, kUp, kDown, kEnter, kWrite, kEscape, kTop, kSkip, kFull };

void toggle_insert() {
  auto& sets = rt_state().sets;
  sets.insert = !sets.insert;
  SETCURSOR(sets.insert ? SC_INSERT : SC_NORMAL);
}

// Applies one key to the field in edit; returns how the field ends, kNone
// while it goes on.
Exit apply_key(int key, FieldEdit& f) {
  const RuntimeSets& sets = rt_state().sets;
  switch (key) {
    case K_UP:
    case K_SH_TAB:
      return Exit::kUp;
    case K_DOWN:
    case K_TAB:
      return Exit::kDown;
    case K_ENTER:
      return Exit::kEnter;
    case K_PGDN:
    case K_PGUP:
    case K_CTRL_W:
    case K_CTRL_END:
      return Exit::kWrite;
    case K_CTRL_HOME:
      return Exit::kTop;
    case K_ESC:
      return sets.escape ? Exit::kEscape : Exit::kNone;
    case K_INS:
      toggle_insert();
      break;
    case K_LEFT:
      f.left();
      break;
    case K_RIGHT:
      f.right();
      break;
    case K_HOME:
      f.home();
      break;
    case K_END:
      f.end();
      break;
    case K_CTRL_LEFT:
      f.word_left();
      break;
    case K_CTRL_RIGHT:
      f.word_right();
      break;
    case K_BS:
      f.backspace();
      break;
    case K_DEL:
      f.del();
      break;
    case K_CTRL_Y:
      f.del_end();
      break;
    case 20:
      f.del_word();
      break;  // Ctrl-T
    default: {
      // A character CP437 lacks is taken only by a field bound for the host.
      int c = is_char_key(key) ? static_cast<unsigned char>(typed_stand_in(key_char(key))) : key;
      if (c >= 1 && c <= 255 && (c >= 32 || is_char_key(key))) {
        bool full = f.type(static_cast<char>(c), sets.insert);
        if (full && !sets.confirm) return Exit::kFull;
      }
      break;
    }
  }
  return Exit::kNone;
}

// A field filled to its end moves on to the next one; the last field keeps
// the cursor, so that a form never ends by itself and the Enter typed after
// the last character ends it rather than reaching the screen behind.
Exit read_field(const Get& g, bool last, bool& updated) {
  FieldEdit f(Picture::parse(g.picture), *g.var);
  // A masked field's text cannot be seen, so it is not edited in part: its
  // first typed character replaces it, wherever the cursor was moved.
  f.focus(g.mask != 0);
  const std::string original = *g.var;
  auto save = [&] {
    if (!f.changed()) return;
    *g.var = f.buffer();
    updated = true;
    f.mark_saved();
  };
  Exit exit = Exit::kNone;
  for (;;) {
    while (exit == Exit::kNone) {
      show(g, f, true);
      SETPOS(g.row, g.col + f.pos() - f.offset());
      int key = INKEY(0);
      if (SETKEY(key) != nullptr) {
        // The action sees the field's text in its variable and may change it.
        save();
        run_setkey(key, KeyCall{PROCNAME(0), PROCLINE(0), g.name});
        f.reload(*g.var);
        continue;
      }
      exit = apply_key(key, f);
      if (exit == Exit::kFull) exit = last ? Exit::kNone : Exit::kDown;
    }
    if (exit == Exit::kEscape) {
      *g.var = original;
      break;
    }
    save();
    bool ok = !g.valid || g.valid();
    f.reload(*g.var);
    if (ok) break;
    exit = Exit::kNone;
  }
  show_value(g);
  return exit;
}

}  // namespace

Get& CMD_GET(int row, int col, std::string& var, std::string_view name, std::string_view picture,
             std::string_view color, GetCheck valid, GetCheck when) {
  Get g;
  g.row = row;
  g.col = col;
  g.var = &var;
  g.name = std::string(name);
  g.picture = std::string(picture);
  g.color = std::string(color);
  g.valid = std::move(valid);
  g.when = std::move(when);
  GETLIST.push_back(std::move(g));
  show_value(GETLIST.back());
  return GETLIST.back();
}

ReadResult READMODAL(const GetList& list) {
  // The form works on its own copy, so that an action run inside it may
  // build and read a form of its own on GETLIST.
  const GetList fields = list;
  const int n = static_cast<int>(fields.size());
  bool updated = false;
  bool escaped = false;
  for (const Get& g : fields) show_value(g);

  int pos = 0;
  int last_read = 0;
  Exit direction = Exit::kDown;
  int skipped = 0;
  while (n > 0) {
    const Get& g = fields[static_cast<size_t>(pos)];
    Exit exit;
    if (g.when && !g.when()) {
      // No field will take the cursor: the form has nothing to read.
      if (++skipped > 2 * n) break;
      exit = direction;
    } else {
      skipped = 0;
      exit = read_field(g, pos == n - 1, updated);
      last_read = pos;
      direction = exit;
    }
    if (exit == Exit::kWrite) break;
    if (exit == Exit::kEscape) {
      escaped = true;
      break;
    }
    int next = exit == Exit::kUp ? pos - 1 : exit == Exit::kTop ? 0 : pos + 1;
    if (next < 0) {
      next = last_read;
      direction = Exit::kDown;
    } else if (next >= n) {
      if (exit == Exit::kEnter) break;
      next = last_read;
      direction = Exit::kUp;
    }
    pos = next;
  }
  return ReadResult{!escaped, updated, LASTKEY()};
}

}  // namespace bx
