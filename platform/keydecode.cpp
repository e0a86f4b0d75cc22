#include "platform/keydecode.h"

#include <array>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/pc_keys.h"

namespace bx {
namespace {

using D = DecodedInput;

constexpr unsigned char kEsc = 0x1B;
// Anything longer than this without a final byte is not a key sequence.
constexpr size_t kMaxSequence = 48;

D key(int code, size_t used) {
  return D{D::kKey, used, code, 0, 0, pc_key(code)};
}
// Ctrl with a letter, whose runtime code may be a cursor key's.
D ctrl_key(int c, size_t used) {
  if (c == 3) return key(K_CTRL_C, used);
  if (c == 9) return key(K_TAB, used);  // the Tab key far more often than Ctrl-I
  D d = key(c, used);
  d.pc = pc_ctrl_letter(static_cast<char>('A' + c - 1));
  return d;
}
D skip(size_t used) {
  return D{D::kSkip, used};
}
D incomplete() {
  return D{};
}

struct Mods {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Mods mods_of(int param) {
  int m = param > 1 ? param - 1 : 0;
  return Mods{(m & 1) != 0, (m & (2 | 8)) != 0, (m & 4) != 0};  // Meta counts as Alt
}

int fkey_number(int code) {
  if (code == K_F1) return 1;
  if (code <= K_F2 && code >= K_F10) return 1 - code;
  return 0;
}

// The runtime code of a key pressed with modifiers. Function keys follow the
// PC keyboard, where Alt wins over Ctrl and Ctrl over Shift; keys without a
// code of their own for a modifier give their plain code.
int with_mods(int base, Mods m) {
  if (int n = fkey_number(base)) {
    if (m.alt) return alt_fkey(n);
    if (m.ctrl) return ctrl_fkey(n);
    if (m.shift) return shift_fkey(n);
    return fkey(n);
  }
  if (m.ctrl) {
    switch (base) {
      case K_HOME:
        return K_CTRL_HOME;
      case K_END:
        return K_CTRL_END;
      case K_PGUP:
        return K_CTRL_PGUP;
      case K_PGDN:
        return K_CTRL_PGDN;
      case K_LEFT:
        return K_CTRL_LEFT;
      case K_RIGHT:
        return K_CTRL_RIGHT;
      default:
        break;
    }
  }
  if (base == K_TAB && m.shift) return K_SH_TAB;
  return base;
}

// Alt with a character: letters, digits, "-" and "=" have codes.
int alt_code(int c) {
  if (c >= 0x80) return 0;
  if (int k = alt_letter(static_cast<char>(c))) return k;
  if (int k = alt_digit(static_cast<char>(c))) return k;
  if (c == '=') return K_ALT_EQUALS;
  if (c == '-') return K_ALT_MINUS;
  return 0;
}

// The CP437 code of a Unicode character typed, or 0 when CP437 lacks it or
// its code would read as a control key.
int cp437_key(char32_t cp) {
  for (int c = 0x20; c <= 0xFF; ++c)
    if (c != 0x7F && cp437_to_unicode(static_cast<uint8_t>(c)) == cp) return c;
  return 0;
}

struct Utf8 {
  enum { kValid, kShort, kBad } state = kBad;
  size_t len = 1;
  char32_t cp = 0;
};

// The UTF-8 character at the front of b (overlong forms and surrogates
// count as bad).
Utf8 utf8_at(std::string_view b) {
  auto lead = static_cast<unsigned char>(b[0]);
  size_t len;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return {};
  }
  for (size_t i = 1; i < len; ++i) {
    if (i >= b.size()) return {Utf8::kShort, len, 0};
    auto c = static_cast<unsigned char>(b[i]);
    if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return {};
    cp = (cp << 6) | (c & 0x3F);
  }
  return {Utf8::kValid, len, cp};
}

D typed_char(char32_t cp, size_t used) {
  int code = key_for_char(cp);
  return code ? key(code, used) : skip(used);
}

D decode_utf8(std::string_view b, bool timed_out) {
  Utf8 u = utf8_at(b);
  if (u.state == Utf8::kBad) return skip(1);
  if (u.state == Utf8::kShort) return timed_out ? skip(b.size()) : incomplete();
  return typed_char(u.cp, u.len);
}

D decode_control(unsigned char c) {
  switch (c) {
    case 0x08:
    case 0x7F:
      return key(K_BS, 1);
    case 0x0D:
      return key(K_ENTER, 1);
    case 0x0A:
      return key(K_CTRL_ENTER, 1);
    default:
      break;
  }
  // Ctrl with a letter is its code, as on the PC keyboard; NUL and the four
  // codes above Ctrl-Z would read as F1, Ctrl-Home and Ctrl-PgDn/PgUp.
  // Ctrl-C means "stop" on a terminal, so it is kept apart from PgDn.
  if (c >= 0x01 && c <= 0x1A) return ctrl_key(c, 1);
  return skip(1);
}

// A key sent as its character code with modifiers (CSI u, xterm's
// modifyOtherKeys).
D char_key(int code, Mods m, size_t used) {
  switch (code) {
    case 9:
      return key(m.shift ? K_SH_TAB : K_TAB, used);
    case 13:
      return key(m.ctrl ? K_CTRL_ENTER : K_ENTER, used);
    case 27:
      return key(K_ESC, used);
    case 8:
    case 127:
      return key(m.alt ? K_ALT_BS : m.ctrl ? K_CTRL_BS : K_BS, used);
    default:
      break;
  }
  if (m.alt) {
    int k = alt_code(code);
    return k ? key(k, used) : skip(used);
  }
  bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  if (m.ctrl) return letter ? ctrl_key(code & 0x1F, used) : skip(used);
  if (code >= 0x20 && code < 0x7F) {
    if (m.shift && code >= 'a' && code <= 'z') code -= 32;
    return key(code, used);
  }
  if (code >= 0x80) return typed_char(static_cast<char32_t>(code), used);
  return skip(used);
}

// Keys of the "CSI number ~" form; 25-34 are rxvt's and the Linux console's
// shifted F3-F10 (23 and 24 are F11 and F12, which have no code).
struct TildeKey {
  int base = 0;
  bool shifted = false;
};
TildeKey tilde_key(int n) {
  static constexpr struct {
    int n;
    TildeKey key;
  } kTable[] = {
      {1, {K_HOME}},      {2, {K_INS}},        {3, {K_DEL}},       {4, {K_END}},
      {5, {K_PGUP}},      {6, {K_PGDN}},       {7, {K_HOME}},      {8, {K_END}},
      {11, {K_F1}},       {12, {K_F2}},        {13, {K_F3}},       {14, {K_F4}},
      {15, {K_F5}},       {17, {K_F6}},        {18, {K_F7}},       {19, {K_F8}},
      {20, {K_F9}},       {21, {K_F10}},       {25, {K_F3, true}}, {26, {K_F4, true}},
      {28, {K_F5, true}}, {29, {K_F6, true}},  {31, {K_F7, true}}, {32, {K_F8, true}},
      {33, {K_F9, true}}, {34, {K_F10, true}},
  };
  for (const auto& row : kTable)
    if (row.n == n) return row.key;
  return {};
}

// Keys of the "CSI letter" and "SS3 letter" forms.
int letter_key(unsigned char f) {
  switch (f) {
    case 'A':
      return K_UP;
    case 'B':
      return K_DOWN;
    case 'C':
      return K_RIGHT;
    case 'D':
      return K_LEFT;
    case 'H':
      return K_HOME;
    case 'F':
      return K_END;
    case 'P':
      return K_F1;
    case 'Q':
      return K_F2;
    case 'R':
      return K_F3;
    case 'S':
      return K_F4;
    case 'Z':
      return K_SH_TAB;
    default:
      return 0;
  }
}

struct Params {
  unsigned char marker = 0;  // private marker "<", "=", ">" or "?"
  std::array<int, 4> p{};
  int count = 0;
  int at(int i, int dflt) const { return i < count && p[i] > 0 ? p[i] : dflt; }
};

// Numbers separated by ";"; sub-parameters after ":" are ignored.
Params parse_params(std::string_view s) {
  Params ps;
  if (!s.empty() && s[0] >= 0x3C && s[0] <= 0x3F) {
    ps.marker = static_cast<unsigned char>(s[0]);
    s.remove_prefix(1);
  }
  if (s.empty()) return ps;
  int value = 0;
  bool sub = false;
  for (char c : s) {
    if (c == ';') {
      if (ps.count < 4) ps.p[ps.count] = value;
      ++ps.count;
      value = 0;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub && value < 10000000) {
      value = value * 10 + (c - '0');
    }
  }
  if (ps.count < 4) ps.p[ps.count] = value;
  ++ps.count;
  if (ps.count > 4) ps.count = 4;
  return ps;
}

// A mouse report's button byte: a press at (x, y), a notch of the wheel
// (a key: lists and the viewer scroll by it), or nothing the system uses
// (releases, motion, the wheel's sideways buttons).
D mouse_report(int cb, int x, int y, size_t used) {
  if (cb < 0 || (cb & (32 | 128)) != 0 || x < 1 || y < 1) return skip(used);
  if ((cb & 64) != 0) {
    if ((cb & 3) > 1) return skip(used);
    return key((cb & 3) == 0 ? K_WHEEL_UP : K_WHEEL_DOWN, used);
  }
  if ((cb & 3) == 3) return skip(used);
  return D{D::kMouse, used, 0, y - 1, x - 1};
}

// An xterm SGR mouse report: button presses and the wheel count.
D sgr_mouse(const Params& ps, unsigned char final, size_t used) {
  if (ps.count < 3 || final != 'M') return skip(used);
  return mouse_report(ps.p[0], ps.p[1], ps.p[2], used);
}

// The older mouse report "CSI M b x y" of terminals without SGR reporting.
D x10_mouse(std::string_view b, bool timed_out) {
  if (b.size() < 6) return timed_out ? skip(b.size()) : incomplete();
  int cb = static_cast<unsigned char>(b[3]) - 32;
  int x = static_cast<unsigned char>(b[4]) - 32;
  int y = static_cast<unsigned char>(b[5]) - 32;
  return mouse_report(cb, x, y, 6);
}

D csi_event(const Params& ps, unsigned char final, size_t used) {
  if (ps.marker == '<' && (final == 'M' || final == 'm')) return sgr_mouse(ps, final, used);
  if (ps.marker != 0) return skip(used);  // answers to queries never sent
  switch (final) {
    case '~':
      if (ps.at(0, 0) == 27 && ps.count >= 3) return char_key(ps.p[2], mods_of(ps.p[1]), used);
      [[fallthrough]];
    case '^':
    case '$':
    case '@': {
      TildeKey t = tilde_key(ps.at(0, 0));
      if (t.base == 0) return skip(used);
      Mods m = mods_of(ps.at(1, 1));
      m.shift = m.shift || t.shifted || final == '$' || final == '@';
      m.ctrl = m.ctrl || final == '^' || final == '@';
      return key(with_mods(t.base, m), used);
    }
    case 'u':
      return char_key(ps.at(0, 0), mods_of(ps.at(1, 1)), used);
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt's shifted arrows
      return key(letter_key(static_cast<unsigned char>(final - 'a' + 'A')), used);
    default:
      break;
  }
  int base = letter_key(final);
  if (base == 0) return skip(used);
  // "CSI 1 ; m X" as a rule; some terminals leave out the 1.
  int mod = ps.count >= 2 ? ps.at(1, 1) : ps.at(0, 1);
  return key(with_mods(base, mods_of(mod)), used);
}

D decode_csi(std::string_view b, bool timed_out) {
  if (b.size() == 2) return timed_out ? skip(2) : incomplete();
  if (b[2] == '[') {  // the Linux console's F1-F5
    if (b.size() == 3) return timed_out ? skip(3) : incomplete();
    auto f = static_cast<unsigned char>(b[3]);
    if (f >= 'A' && f <= 'E') return key(fkey(f - 'A' + 1), 4);
    return skip(f >= 0x40 && f <= 0x7E ? 4 : 3);
  }
  if (b[2] == 'M') return x10_mouse(b, timed_out);
  size_t i = 2;
  while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  size_t params_end = i;
  // rxvt ends modified keys with "$", which is an intermediate byte in the
  // general form, so it is taken as the final byte here.
  while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F && b[i] != '$') ++i;
  if (i == b.size()) {
    if (timed_out || i >= kMaxSequence) return skip(i);
    return incomplete();
  }
  auto f = static_cast<unsigned char>(b[i]);
  if ((f < 0x40 || f > 0x7E) && f != '$') return skip(i);  // broken off: keep the stray byte
  if (i != params_end) return skip(i + 1);
  return csi_event(parse_params(b.substr(2, params_end - 2)), f, i + 1);
}

D decode_ss3(std::string_view b, bool timed_out) {
  if (b.size() == 2) return timed_out ? key(K_ALT_O, 2) : incomplete();
  size_t i = 2;
  while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) ++i;
  if (i == b.size()) {
    if (timed_out || i >= kMaxSequence) return skip(i);
    return incomplete();
  }
  auto f = static_cast<unsigned char>(b[i]);
  if (f < 0x40 || f > 0x7E) return i == 2 ? key(K_ALT_O, 2) : skip(i);
  size_t used = i + 1;
  Params ps = parse_params(b.substr(2, i - 2));
  Mods m = mods_of(ps.count > 0 ? ps.p[ps.count - 1] : 1);
  if (int base = letter_key(f); base != 0 && f != 'Z') return key(with_mods(base, m), used);
  if (f == 'M') return key(K_ENTER, used);
  if (f >= 'a' && f <= 'd') {  // rxvt's Ctrl with the arrows
    m.ctrl = true;
    return key(with_mods(letter_key(static_cast<unsigned char>(f - 'a' + 'A')), m), used);
  }
  // The numeric keypad in application mode.
  static constexpr std::string_view kKeypad = "*+,-./0123456789";
  if (f >= 'j' && f <= 'y') return key(kKeypad[f - 'j'], used);
  if (f == 'X') return key('=', used);
  return skip(used);
}

D decode_escape(std::string_view b, bool timed_out);

// Esc Esc: Alt with a key sequence (rxvt and others), or Esc pressed twice.
D decode_alt_sequence(std::string_view b, bool timed_out) {
  if (b.size() == 2) return timed_out ? key(K_ESC, 1) : incomplete();
  if (b[2] != '[' && b[2] != 'O') return key(K_ESC, 1);
  D inner = decode_escape(b.substr(1), timed_out);
  if (inner.kind == D::kIncomplete) return inner;
  if (inner.kind != D::kKey || inner.used <= 2) return key(K_ESC, 1);
  if (int n = fkey_number(inner.key)) inner.key = alt_fkey(n);
  ++inner.used;
  return inner;
}

D decode_escape(std::string_view b, bool timed_out) {
  if (b.size() == 1) return timed_out ? key(K_ESC, 1) : incomplete();
  auto c = static_cast<unsigned char>(b[1]);
  if (c == '[') return decode_csi(b, timed_out);
  if (c == 'O') return decode_ss3(b, timed_out);
  if (c == kEsc) return decode_alt_sequence(b, timed_out);
  if (int k = alt_code(c)) return key(k, 2);
  if (c == 0x7F || c == 0x08) return key(K_ALT_BS, 2);
  if (c >= 0x80) {  // Alt with a non-ASCII character: no code
    Utf8 u = utf8_at(b.substr(1));
    if (u.state == Utf8::kShort) return timed_out ? skip(b.size()) : incomplete();
    return skip(1 + u.len);
  }
  return skip(2);
}

}  // namespace

int key_for_char(char32_t cp) {
  if (int code = cp437_key(cp)) return code;
  if (cp < 0xA0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return char_key(cp);
}

DecodedInput decode_input(std::string_view bytes, bool timed_out) {
  if (bytes.empty()) return incomplete();
  auto c = static_cast<unsigned char>(bytes[0]);
  if (c == kEsc) return decode_escape(bytes, timed_out);
  if (c < 0x20 || c == 0x7F) return decode_control(c);
  if (c < 0x80) return key(c, 1);
  return decode_utf8(bytes, timed_out);
}

int input_delay_ms(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != kEsc) return kSequenceDelayMs;
  if (bytes.size() == 1) return kEscDelayMs;
  if (bytes.size() == 2 && (bytes[1] == 'O' || bytes[1] == kEsc)) return kEscDelayMs;
  return kSequenceDelayMs;
}

}  // namespace bx
