#include "runtime/alert.h"

#include <algorithm>

#include "runtime/color.h"
#include "runtime/errout.h"
#include "runtime/keyboard.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"
#include "runtime/screen_kept.h"
#include "runtime/shadow.h"
#include "runtime/strings.h"

namespace bx {
namespace {

constexpr int kMaxText = 70;   // widest message line; longer ones are wrapped
constexpr int kMaxLines = 20;  // the box, its shadow and the buttons fit 25 rows
constexpr int kButtonGap = 2;

// Splits a line at the last blank that keeps a piece within the width, or
// hard at the width when there is none.
void wrap_into(std::string line, std::vector<std::string>& out) {
  while (static_cast<int>(line.size()) > kMaxText) {
    int cut = RAT(" ", LEFT(line, kMaxText + 1));
    if (cut <= 1) cut = kMaxText + 1;
    out.push_back(RTRIM(LEFT(line, cut - 1)));
    line = LTRIM(SUBSTR(line, cut));
  }
  out.push_back(line);
}

std::vector<std::string> message_lines(std::string_view message) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t semi = message.find(';', start);
    std::string_view piece = message.substr(
        start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
    wrap_into(ALLTRIM(piece), lines);
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  if (lines.size() > kMaxLines) lines.resize(kMaxLines);
  return lines;
}

// The key that chooses a button directly: its first character.
int hot_letter(const std::string& choice) {
  for (char c : choice)
    if (c != ' ') return UPPER(std::string(1, c))[0];
  return 0;
}

// Holds the display update open to the alert: an error raised while a
// screen holds back its updates must still be seen and answered.
class ShownAtOnce {
 public:
  ShownAtOnce() : depth_(rt_state().disp_depth) { rt_state().disp_depth = 0; }
  ~ShownAtOnce() { rt_state().disp_depth = depth_; }
  ShownAtOnce(const ShownAtOnce&) = delete;
  ShownAtOnce& operator=(const ShownAtOnce&) = delete;

 private:
  int depth_;
};

}  // namespace

int ALERT(std::string_view message, const std::vector<std::string>& choices_in) {
  std::vector<std::string> choices =
      choices_in.empty() ? std::vector<std::string>{"Ok"} : choices_in;
  std::vector<std::string> lines = message_lines(message);
  int n = static_cast<int>(choices.size());

  if (!rt_terminal()) {
    // Nobody can answer: show the message where it can be read and take the
    // first choice, as Enter would.
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    OUTERR(text);
    return 1;
  }

  int buttons_width = kButtonGap * (n - 1);
  for (const auto& c : choices) buttons_width += static_cast<int>(c.size()) + 2;
  int inner = buttons_width;
  for (const auto& l : lines) inner = std::max(inner, static_cast<int>(l.size()));
  inner = std::min(inner, kMaxText);
  int width = inner + 4;
  int height = static_cast<int>(lines.size()) + 4;
  int left = (kCols - width) / 2;
  int right = left + width - 1;
  int top = (kRows - 1 - height) / 2;
  int bottom = top + height - 1;

  bool colour = rt_terminal()->has_colour();
  uint8_t box = color_pair_attr(colour ? "W+/R" : "W/N");
  uint8_t chosen = color_pair_attr(colour ? "W+/B" : "N/W");

  ShownAtOnce shown;
  ScreenKept kept(top, left, bottom + 1, right + 2);
  SETCURSOR(SC_NONE);

  DISPBEGIN();
  SHADOW(top + 1, left + 2, bottom + 1, right + 2);
  for (int r = top; r <= bottom; ++r) put_text(r, left, SPACE(width), box);
  DISPBOX(top, left, bottom, right, "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3", colour ? "W+/R" : "W/N");
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    int col = left + 2 + (inner - static_cast<int>(l.size())) / 2;
    put_text(top + 1 + static_cast<int>(i), col, l, box);
  }
  DISPEND();

  int button_row = bottom - 1;
  int first_col = left + 2 + (inner - buttons_width) / 2;
  int current = 0;
  for (;;) {
    DISPBEGIN();
    int col = first_col;
    for (int i = 0; i < n; ++i) {
      std::string label = " " + choices[i] + " ";
      put_text(button_row, col, label, i == current ? chosen : box);
      col += static_cast<int>(label.size()) + kButtonGap;
    }
    DISPEND();

    int k = INKEY(0);
    if (k == 0) return current + 1;  // the terminal can give no more keys
    switch (k) {
      case K_ENTER:
        return current + 1;
      case K_ESC:
        return 0;
      case K_LEFT:
      case K_SH_TAB:
        current = (current + n - 1) % n;
        continue;
      case K_RIGHT:
      case K_TAB:
        current = (current + 1) % n;
        continue;
      case K_HOME:
        current = 0;
        continue;
      case K_END:
        current = n - 1;
        continue;
      default:
        break;
    }
    if (k > ' ' && k < 256) {
      int wanted = UPPER(std::string(1, static_cast<char>(k)))[0];
      for (int i = 0; i < n; ++i)
        if (hot_letter(choices[i]) == wanted) return i + 1;
    }
  }
}

}  // namespace bx
