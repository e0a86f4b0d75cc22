#include "command/line_editor.h"

#include <histedit.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/console.h"

namespace bx::dos {
namespace {

constexpr int kHistorySize = 100;

// libedit's marker around the characters of a prompt that take no room.
constexpr char kNonPrinting = '\1';

void ignore_interrupt(int) {}

// The prompt as libedit draws it: UTF-8, its escape sequences ($E) marked
// as taking no room on the line.
std::string editor_prompt(const std::string& prompt) {
  std::string text = console_utf8(prompt);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\x1B') {
      out += text[i];
      continue;
    }
    // ESC [ parameters final, or ESC and one character.
    size_t end = i + 1;
    if (end < text.size() && text[end] == '[') {
      ++end;
      while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7E)) ++end;
    }
    end = std::min(end + 1, text.size());
    out += kNonPrinting;
    out += text.substr(i, end - i);
    out += kNonPrinting;
    i = end - 1;
  }
  return out;
}

}  // namespace

struct LineEditor::State {
  FILE* in = nullptr;
  FILE* out = nullptr;
  EditLine* el = nullptr;
  History* hist = nullptr;
  std::string prompt;
};

namespace {

char* prompt_of(EditLine* el) {
  void* data = nullptr;
  el_get(el, EL_CLIENTDATA, &data);
  return data ? const_cast<char*>(static_cast<std::string*>(data)->c_str()) : const_cast<char*>("");
}

}  // namespace

LineEditor::LineEditor(int in, int out) : s_(std::make_unique<State>()) {
  // Typed characters beyond ASCII come in as UTF-8 and are kept so.
  use_utf8_ctype();
  s_->in = fdopen(dup(in), "r");
  s_->out = fdopen(dup(out), "w");
  if (!s_->in || !s_->out) return;
  s_->el = el_init_fd("bxcmd", s_->in, s_->out, stderr, fileno(s_->in), fileno(s_->out), 2);
  if (!s_->el) return;
  s_->hist = history_init();
  HistEvent ev;
  history(s_->hist, &ev, H_SETSIZE, kHistorySize);
  history(s_->hist, &ev, H_SETUNIQUE, 1);
  el_set(s_->el, EL_EDITOR, "emacs");
  el_set(s_->el, EL_HIST, history, s_->hist);
  el_set(s_->el, EL_CLIENTDATA, &s_->prompt);
  el_set(s_->el, EL_PROMPT_ESC, prompt_of, kNonPrinting);
  // Home, End and Delete as xterm, tmux, screen, the Linux console, rxvt
  // and PuTTY send them.
  struct Binding {
    const char* keys;
    const char* command;
  };
  for (Binding b : {Binding{"\033[1~", "ed-move-to-beg"},
                    {"\033[7~", "ed-move-to-beg"},
                    {"\033[H", "ed-move-to-beg"},
                    {"\033OH", "ed-move-to-beg"},
                    {"\033[4~", "ed-move-to-end"},
                    {"\033[8~", "ed-move-to-end"},
                    {"\033[F", "ed-move-to-end"},
                    {"\033OF", "ed-move-to-end"},
                    {"\033[3~", "ed-delete-next-char"}})
    el_set(s_->el, EL_BIND, b.keys, b.command, nullptr);
  // The bindings of the user's ~/.editrc, as every libedit program reads.
  el_source(s_->el, nullptr);
}

LineEditor::~LineEditor() {
  if (s_->el) el_end(s_->el);
  if (s_->hist) history_end(s_->hist);
  if (s_->in) fclose(s_->in);
  if (s_->out) fclose(s_->out);
}

std::optional<std::string> LineEditor::read(const std::string& prompt) {
  if (!s_->el) return std::nullopt;
  s_->prompt = editor_prompt(prompt);
  // Ctrl-C abandons the line being typed instead of ending the interpreter
  // (and with it the menu chain).
  struct sigaction act {
  }, old{};
  act.sa_handler = ignore_interrupt;
  sigemptyset(&act.sa_mask);
  sigaction(SIGINT, &act, &old);
  int count = 0;
  errno = 0;
  const char* got = el_gets(s_->el, &count);
  int err = errno;
  sigaction(SIGINT, &old, nullptr);
  if (!got) {
    if (count < 0 && err == EINTR) {
      el_reset(s_->el);
      std::fputs("\n", s_->out);
      std::fflush(s_->out);
      return std::string();
    }
    return std::nullopt;
  }
  std::string line(got, static_cast<size_t>(count));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (!line.empty()) {
    HistEvent ev;
    history(s_->hist, &ev, H_ENTER, line.c_str());
  }
  return line;
}

}  // namespace bx::dos
