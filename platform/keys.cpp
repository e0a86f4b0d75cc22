#include "platform/keys.h"

namespace bx {

int alt_letter(char letter) {
  static const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const int base[] = {0x10, 0x1E, 0x2C};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i]; ++i)
      if (rows[r][i] == letter) return 256 + base[r] + i;
  return 0;
}

int alt_digit(char digit) {
  if (digit < '0' || digit > '9') return 0;
  return digit == '0' ? K_ALT_0 : K_ALT_1 + (digit - '1');
}

}  // namespace bx
