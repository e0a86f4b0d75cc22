#pragma once
// The button menu engine: PR defines and draws one prompt (a button), PRTO
// runs the menu over all prompts defined since its last run and returns the
// number of the chosen one (0 for Esc and, with TABFLAG, the Tab keys).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bx {

// The parts of a prompt; every one may be left out (defaults in PR).
struct Prompt {
  std::optional<int> row;
  std::optional<int> col;
  std::optional<std::string> text;
  std::optional<std::string> color;      // unselected pair, comma, selected pair
  std::optional<int> msg_row;            // 23
  std::optional<int> msg_col;            // 4
  std::optional<std::string> msg;        // none
  std::optional<std::string> msg_color;  // "BG+/" (mono "W/") with BACKGROUND
  std::optional<int> hot_pos;            // 2
  std::optional<std::string> hot_color;  // MENUHOTLO/MENUBACKLO, MENUHOTHI/MENUBACKHI
  std::optional<int> home;
  std::optional<int> end;
  std::optional<int> up;
  std::optional<int> down;
  std::optional<int> left;
  std::optional<int> right;
  std::function<void()> action;  // run by Enter and F10; the menu goes on
};

// Appends a prompt and draws it as a button with a shadow and, with a
// mouse, a hot spot that gives its hot-key letter.
void PR(const Prompt& p);
// Runs the menu. var, when given, holds the start prompt and receives the
// current one on every move and the result at the end; name is passed to
// bound key actions.
int PRTO(int* var = nullptr, std::string_view name = {});

// The key wait of the button menus while G.CLFLAG is set: the main
// screen's clock, registered by the start-up (the menus know no screen).
// Without one they wait with INKEY(0). Returns the former wait.
using KeyWait = std::function<int()>;
KeyWait set_clock_wait(KeyWait wait);

// The hidden developer menu, opened by Alt-= in any button menu.
void developer_menu();

}  // namespace bx
