#pragma once
// Key codes of the runtime: characters by their code, the rest as below.

namespace bx {

enum KeyCode : int {
  K_CTRL_A = 1,
  K_HOME = 1,
  K_CTRL_RIGHT = 2,
  K_PGDN = 3,
  K_RIGHT = 4,
  K_UP = 5,
  K_END = 6,
  K_DEL = 7,
  K_BS = 8,
  K_TAB = 9,
  K_CTRL_ENTER = 10,
  K_ENTER = 13,
  K_PGUP = 18,
  K_LEFT = 19,
  K_INS = 22,
  K_CTRL_U = 21,
  K_CTRL_W = 23,
  K_DOWN = 24,
  K_CTRL_Y = 25,
  K_CTRL_LEFT = 26,
  K_ESC = 27,
  K_F1 = 28,
  K_CTRL_HOME = 29,
  K_CTRL_PGDN = 30,
  K_CTRL_PGUP = 31,
  K_CTRL_BS = 127,
  K_F2 = -1,
  K_F3 = -2,
  K_F4 = -3,
  K_F5 = -4,
  K_F6 = -5,
  K_F7 = -6,
  K_F8 = -7,
  K_F9 = -8,
  K_F10 = -9,
  K_SH_F1 = -10,    // to K_SH_F10 = -19
  K_CTRL_F1 = -20,  // to -29
  K_ALT_F1 = -30,   // to -39
  K_ALT_BS = 270,
  K_SH_TAB = 271,
  K_ALT_Q = 272,
  K_ALT_W = 273,
  K_ALT_E = 274,
  K_ALT_R = 275,
  K_ALT_T = 276,
  K_ALT_Y = 277,
  K_ALT_U = 278,
  K_ALT_I = 279,
  K_ALT_O = 280,
  K_ALT_P = 281,
  K_ALT_A = 286,
  K_ALT_S = 287,
  K_ALT_D = 288,
  K_ALT_F = 289,
  K_ALT_G = 290,
  K_ALT_H = 291,
  K_ALT_J = 292,
  K_ALT_K = 293,
  K_ALT_L = 294,
  K_ALT_Z = 300,
  K_ALT_X = 301,
  K_ALT_C = 302,
  K_ALT_V = 303,
  K_ALT_B = 304,
  K_ALT_N = 305,
  K_ALT_M = 306,
  K_ALT_1 = 376,  // to K_ALT_0 = 385
  K_ALT_0 = 385,
  K_ALT_MINUS = 386,
  K_ALT_EQUALS = 387,
  // Ctrl-End has a code of its own, apart from Ctrl-W's 23 (which it shares
  // on the PC keyboard): in the editor it goes to the last line, while
  // Ctrl-W saves.
  K_CTRL_END = 373,
  // The mouse wheel, one notch.
  K_WHEEL_UP = 389,
  K_WHEEL_DOWN = 390,
};

// A character typed that code page 437 lacks (a Polish L with stroke, a
// kanji) comes as this base plus its code point: text bound for the host
// keeps it, a field of a CP437 table has no room for it.
constexpr int K_CHAR_BASE = 0x1000000;
constexpr int char_key(char32_t cp) {
  return K_CHAR_BASE + static_cast<int>(cp);
}
constexpr bool is_char_key(int key) {
  return key >= K_CHAR_BASE && key <= K_CHAR_BASE + 0x10FFFF;
}
constexpr char32_t key_char(int key) {
  return static_cast<char32_t>(key - K_CHAR_BASE);
}

// Function key n (1-10) plain, with Shift, Ctrl or Alt.
constexpr int fkey(int n) {
  return n == 1 ? K_F1 : 1 - n;
}
constexpr int shift_fkey(int n) {
  return -9 - n;
}
constexpr int ctrl_fkey(int n) {
  return -19 - n;
}
constexpr int alt_fkey(int n) {
  return -29 - n;
}
// Alt with a letter (either case); 0 for anything else.
int alt_letter(char letter);
// Alt with a digit '0'-'9'.
int alt_digit(char digit);

}  // namespace bx
