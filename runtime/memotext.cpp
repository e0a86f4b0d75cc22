#include "runtime/memotext.h"

#include <algorithm>
#include <climits>

namespace bx {
namespace {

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
  MemoText t = MemoText::parse(text);
  size_t n = t.lines.size();
  // A line end at the very end leaves an empty last line that is not shown.
  if (n > 1 && t.lines.back().text.empty()) --n;
  if (text.empty()) n = 0;
  for (size_t i = 0; i < n; ++i) {
    const std::string& line = t.lines[i].text;
    std::vector<int> starts = wrap_line(line, width, tab);
    for (size_t k = 0; k < starts.size(); ++k) {
      int end = k + 1 < starts.size() ? starts[k + 1] : static_cast<int>(line.size());
      if (!fn(std::string_view(line), starts[k], end)) return;
    }
  }
}

}  // namespace

MemoText MemoText::parse(std::string_view text) {
  MemoText t;
  t.lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  bool styled = false;
  size_t start = 0;
  for (;;) {
    size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      t.lines.push_back({std::string(text.substr(start)), Eol::kNone});
      break;
    }
    bool cr = lf > start && text[lf - 1] == '\r';
    Eol e = cr ? Eol::kCrLf : Eol::kLf;
    t.lines.push_back({std::string(text.substr(start, lf - start - (cr ? 1 : 0))), e});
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
  for (const MemoLine& l : lines) size += l.text.size() + 2;
  std::string out;
  out.reserve(size);
  for (const MemoLine& l : lines) {
    out += l.text;
    out += eol_text(l.eol);
  }
  return out;
}

int visual_width(std::string_view text, int from, int to, int tab) {
  int col = 0;
  for (int i = from; i < to; ++i) col = advance(col, text[static_cast<size_t>(i)], tab);
  return col;
}

std::vector<int> wrap_line(std::string_view text, int width, int tab) {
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
      ++e;
    }
    if (e >= len) break;
    if (e == s) e = s + 1;  // a tab wider than the line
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
