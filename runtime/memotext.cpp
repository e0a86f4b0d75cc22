#include "runtime/memotext.h"

#include <algorithm>
#include <climits>

namespace bx {
namespace {

// A byte inside a UTF-8 character, after its first.
bool continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int advance(int col, char c, int tab) {
  if (c == '\t' && tab > 0) return (col / tab + 1) * tab;
  return col + 1;
}

const char* eol_text(Eol e) {
  switch (e) {
    case Eol::kLf:
      return "\n";
    case Eol::kCrLf:
      return "\r\n";
    default:
      return "";
  }
}

// Calls fn(line_text, start, end) for every display line of the text.
template <typename Fn>
void for_each_display_line(std::string_view text, int width, int tab, Fn fn) {
  MemoText t = MemoText::over(text);
  size_t n = t.count();
  // A line end at the very end leaves an empty last line that is not shown.
  if (n > 1 && t.line(n - 1).empty()) --n;
  if (text.empty()) n = 0;
  for (size_t i = 0; i < n; ++i) {
    std::string_view line = t.line(i);
    std::vector<int> starts = wrap_line(line, width, tab);
    for (size_t k = 0; k < starts.size(); ++k) {
      int end = k + 1 < starts.size() ? starts[k + 1] : static_cast<int>(line.size());
      if (!fn(line, starts[k], end)) return;
    }
  }
}

}  // namespace

MemoText MemoText::parse(std::string&& text) {
  MemoText t;
  t.base_ = std::move(text);
  return lines_of(std::move(t));
}

MemoText MemoText::over(std::string_view text) {
  MemoText t;
  t.outside_ = text;
  return lines_of(std::move(t));
}

MemoText MemoText::lines_of(MemoText t) {
  std::string_view all = t.base();
  t.lines_.reserve(static_cast<size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
  bool styled = false;
  size_t start = 0;
  auto add = [&t, all](size_t from, size_t size, Eol e) {
    t.lines_.push_back({from, static_cast<uint32_t>(size), e, false});
    // A line too long for its slice's size keeps a string of its own.
    if (size > UINT32_MAX) {
      t.lines_.back().at = t.own_string(std::string(all.substr(from, size)));
      t.lines_.back().own = true;
    }
  };
  for (;;) {
    size_t lf = all.find('\n', start);
    if (lf == std::string_view::npos) {
      add(start, all.size() - start, Eol::kNone);
      break;
    }
    bool cr = lf > start && all[lf - 1] == '\r';
    Eol e = cr ? Eol::kCrLf : Eol::kLf;
    add(start, lf - start - (cr ? 1 : 0), e);
    if (!styled) {
      t.style = e;
      styled = true;
    }
    start = lf + 1;
  }
  return t;
}

std::string MemoText::join() const {
  size_t size = 0;
  for (size_t i = 0; i < count(); ++i) size += line(i).size() + 2;
  std::string out;
  out.reserve(size);
  write([&out](std::string_view piece) { out += piece; });
  return out;
}

void MemoText::write(const std::function<void(std::string_view)>& put) const {
  for (size_t i = 0; i < count(); ++i) {
    put(line(i));
    if (const char* e = eol_text(eol(i)); *e != '\0') put(e);
  }
}

size_t MemoText::own_string(std::string text) {
  if (free_.empty()) {
    owned_.push_back(std::move(text));
    return owned_.size() - 1;
  }
  size_t at = free_.back();
  free_.pop_back();
  owned_[at] = std::move(text);
  return at;
}

std::string& MemoText::edit(size_t i) {
  Slot& s = lines_[i];
  if (!s.own) {
    s.at = own_string(std::string(line(i)));
    s.own = true;
  }
  return owned_[s.at];
}

void MemoText::insert(size_t i, std::string text, Eol e) {
  size_t at = own_string(std::move(text));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i), Slot{at, 0, e, true});
}

void MemoText::erase(size_t i) {
  Slot s = lines_[i];
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
  if (s.own) {
    // The entry is kept for the next changed line, its memory given back.
    std::string().swap(owned_[s.at]);
    free_.push_back(s.at);
  }
}

size_t next_char(std::string_view text, size_t i, bool utf8) {
  if (i >= text.size()) return text.size();
  ++i;
  if (utf8)
    while (i < text.size() && continuation(text[i])) ++i;
  return i;
}

size_t prev_char(std::string_view text, size_t i, bool utf8) {
  if (i == 0) return 0;
  --i;
  if (utf8)
    while (i > 0 && continuation(text[i])) --i;
  return i;
}

int visual_width(std::string_view text, int from, int to, int tab, bool utf8) {
  int col = 0;
  for (int i = from; i < to; ++i) {
    char c = text[static_cast<size_t>(i)];
    if (!(utf8 && continuation(c))) col = advance(col, c, tab);
  }
  return col;
}

std::vector<int> wrap_line(std::string_view text, int width, int tab, bool utf8) {
  std::vector<int> starts{0};
  const int len = static_cast<int>(text.size());
  if (width <= 0) width = INT_MAX;
  int s = 0;
  while (s < len) {
    // e: the first position that no longer fits.
    int col = 0, e = s;
    while (e < len) {
      int next = advance(col, text[static_cast<size_t>(e)], tab);
      if (next > width) break;
      col = next;
      e = static_cast<int>(next_char(text, static_cast<size_t>(e), utf8));
    }
    if (e >= len) break;
    if (e == s)
      e = static_cast<int>(
          next_char(text, static_cast<size_t>(s), utf8));  // a tab wider than the line
    int b;
    if (text[static_cast<size_t>(e)] == ' ') {
      b = e;
      while (b < len && text[static_cast<size_t>(b)] == ' ') ++b;
    } else {
      b = e;
      while (b > s && text[static_cast<size_t>(b - 1)] != ' ') --b;
      if (b == s) b = e;  // one word wider than the line
    }
    if (b >= len) break;
    starts.push_back(b);
    s = b;
  }
  return starts;
}

int MLCOUNT(std::string_view text, int line_length, int tab, bool wrap) {
  int count = 0;
  for_each_display_line(text, wrap ? line_length : INT_MAX, tab, [&](std::string_view, int, int) {
    ++count;
    return true;
  });
  return count;
}

std::string MEMOLINE(std::string_view text, int line_length, int n, int tab, bool wrap) {
  std::string out;
  int k = 0;
  for_each_display_line(text, wrap ? line_length : INT_MAX, tab,
                        [&](std::string_view line, int start, int end) {
                          if (++k < n) return true;
                          for (int i = start; i < end; ++i) {
                            char c = line[static_cast<size_t>(i)];
                            int next = advance(static_cast<int>(out.size()), c, tab);
                            if (c == '\t')
                              out.resize(static_cast<size_t>(next), ' ');
                            else
                              out += c;
                          }
                          return false;
                        });
  if (line_length > 0) out.resize(static_cast<size_t>(line_length), ' ');
  return out;
}

}  // namespace bx
