// INT 21h 01h-0Ch: characters and lines on standard input and output,
// which are the console unless redirected, with DOS's Ctrl-C checks, and
// the console device itself.
#include <unistd.h>

#include <cerrno>

#include "engine/session.h"

namespace bx::engine {

void Session::con_write(std::string_view cp437) {
  std::string line;
  int page = video_.active_page();
  for (char c : cp437) {
    if (c == '\t') {
      // The console expands tabs to the next eighth column.
      int n = 8 - video_.cursor_col(page) % 8;
      for (int i = 0; i < n; ++i) {
        video_.teletype(' ', page);
        line += ' ';
      }
      continue;
    }
    video_.teletype(static_cast<uint8_t>(c), page);
    line += c;
  }
  if (!addressed_) {
    view_.text(line);
    line_text_ = true;
  }
}

std::optional<uint8_t> Session::con_read_char(bool wait) {
  if (pending_scan_) {
    uint8_t s = pending_scan_;
    pending_scan_ = 0;
    return s;
  }
  uint16_t code = 0;
  if (!take_key(&code, wait)) return std::nullopt;
  auto ch = static_cast<uint8_t>(code);
  // An extended key is read as 0 and then its scan code.
  if (ch == 0 || ch == 0xE0) {
    pending_scan_ = static_cast<uint8_t>(code >> 8);
    if (pending_scan_ == 0) pending_scan_ = 0x03;  // Ctrl-Break reads as ^C
    return 0;
  }
  return ch;
}

std::optional<uint8_t> Session::stdin_char(bool wait, bool* console) {
  OpenFile* f = files_.get(sft_of(0));
  bool con = f == nullptr || f->device == Device::kCon;
  if (console) *console = con;
  if (con) return con_read_char(wait);
  if (f->device != Device::kNone || f->fd < 0) return 0x1A;
  uint8_t c = 0;
  ssize_t n;
  do n = read(f->fd, &c, 1);
  while (n < 0 && errno == EINTR);
  return n == 1 ? c : 0x1A;
}

bool Session::con_line(size_t max, std::string* out) {
  if (!line_active_) {
    line_active_ = true;
    line_.clear();
  }
  for (;;) {
    auto c = con_read_char(true);
    if (!c) return false;
    switch (*c) {
      case 0x0D:
        con_write("\r");
        *out = line_;
        line_active_ = false;
        return true;
      case 0x08:
      case 0x7F:
        if (!line_.empty()) {
          line_.pop_back();
          con_write("\b \b");
        }
        break;
      case 0x1B:  // Esc starts the line again, as DOS shows: "\" and a new line
        con_write("\\\r\n");
        line_.clear();
        break;
      case 0x03:
        line_active_ = false;
        keys_.push(0x2E03);
        check_break();
        return false;
      case 0x00:
        con_read_char(false);  // the scan code of a key that edits nothing here
        break;
      default:
        if (line_.size() + 1 < max) {
          line_ += static_cast<char>(*c);
          con_write(std::string_view(reinterpret_cast<const char*>(&*c), 1));
        } else {
          con_write("\a");
        }
        break;
    }
  }
}

void Session::int21_console() {
  uint8_t ah = cpu_.ah();
  switch (ah) {
    case 0x01:
    case 0x08: {
      if (check_break()) return;
      bool con = true;
      auto c = stdin_char(true, &con);
      if (!c) return;
      if (*c == 0x03 && con) {
        keys_.push(0x2E03);
        check_break();
        return;
      }
      cpu_.set_al(*c);
      if (ah == 0x01) {
        char ch = static_cast<char>(*c);
        uint16_t done = 0;
        write_bytes(1, std::string_view(&ch, 1), &done);
      }
      return;
    }
    case 0x02: {
      if (check_break()) return;
      char ch = static_cast<char>(cpu_.dl());
      uint16_t done = 0;
      write_bytes(1, std::string_view(&ch, 1), &done);
      return;
    }
    case 0x03:
      cpu_.set_al(0);
      return;
    case 0x04:
      return;
    case 0x05: {
      char ch = static_cast<char>(cpu_.dl());
      print(std::string_view(&ch, 1));
      return;
    }
    case 0x06:
      if (cpu_.dl() != 0xFF) {
        char ch = static_cast<char>(cpu_.dl());
        uint16_t done = 0;
        write_bytes(1, std::string_view(&ch, 1), &done);
        return;
      }
      if (auto c = stdin_char(false)) {
        cpu_.set_al(*c);
        cpu_.set_zero(false);
      } else {
        cpu_.set_al(0);
        cpu_.set_zero(true);
      }
      return;
    case 0x07: {
      auto c = stdin_char(true);
      if (c) cpu_.set_al(*c);
      return;
    }
    case 0x09: {
      if (check_break()) return;
      std::string s = mem_.read_dollar(lin(cpu_.ds(), cpu_.dx()));
      uint16_t done = 0;
      write_bytes(1, s, &done);
      cpu_.set_al('$');
      return;
    }
    case 0x0A: {
      uint32_t buf = lin(cpu_.ds(), cpu_.dx());
      uint8_t max = mem_.read8(buf);
      if (max == 0) return;
      std::string line;
      OpenFile* f = files_.get(sft_of(0));
      if (f != nullptr && f->device == Device::kNone && f->fd >= 0) {
        // From a redirection: up to the line's end, a CR LF pair taken whole.
        for (;;) {
          auto c = stdin_char(false);
          if (!c || *c == 0x1A || *c == '\r') break;
          if (*c == '\n') {
            if (line.empty()) continue;
            break;
          }
          if (line.size() + 1 < max) line += static_cast<char>(*c);
        }
      } else if (!con_line(max, &line)) {
        return;
      }
      mem_.poke8(buf + 1, static_cast<uint8_t>(line.size()));
      mem_.write_block(buf + 2, line);
      mem_.poke8(buf + 2 + static_cast<uint32_t>(line.size()), 0x0D);
      return;
    }
    case 0x0B: {
      OpenFile* f = files_.get(sft_of(0));
      bool ready;
      if (f == nullptr || f->device == Device::kCon) {
        ready = pending_scan_ != 0 || !keys_.empty();
        if (!ready && ++idle_polls_ >= 64) cpu_.stop();
      } else {
        ready = f->device == Device::kNone;
      }
      if (ready && check_break()) return;
      cpu_.set_al(ready ? 0xFF : 0x00);
      return;
    }
    case 0x0C: {
      keys_.clear();
      pending_scan_ = 0;
      uint8_t al = cpu_.al();
      if (al == 0x01 || al == 0x06 || al == 0x07 || al == 0x08 || al == 0x0A) {
        // The call runs on as that function (and again as that one when it
        // has to wait for a key, so that nothing typed meanwhile is lost).
        cpu_.set_ah(al);
        int21_console();
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace bx::engine
