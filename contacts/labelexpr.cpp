#include "contacts/labelexpr.h"

#include "runtime/error.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

bool name_start(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool name_char(char c) {
  return name_start(c) || (c >= '0' && c <= '9');
}

void skip_blanks(std::string_view s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

}  // namespace

std::optional<LabelExpr> LabelExpr::compile(std::string_view text) {
  LabelExpr e;
  size_t i = 0;
  skip_blanks(text, i);
  if (i == text.size()) return e;
  for (;;) {
    skip_blanks(text, i);
    if (i == text.size()) return std::nullopt;  // "+" without a term after it
    char c = text[i];
    if (c == '"' || c == '\'' || c == '[') {
      char close = c == '[' ? ']' : c;
      size_t end = text.find(close, i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      e.terms_.push_back({std::string(text.substr(i + 1, end - i - 1)), -1});
      i = end + 1;
    } else if (name_start(c)) {
      size_t start = i;
      while (i < text.size() && name_char(text[i])) ++i;
      std::string name = UPPER(text.substr(start, i - start));
      e.terms_.push_back({name, FIELDPOS(name)});
    } else {
      return std::nullopt;
    }
    skip_blanks(text, i);
    if (i == text.size()) return e;
    if (text[i] != '+') return std::nullopt;
    ++i;
  }
}

std::string LabelExpr::eval() const {
  std::string room;
  return std::string(eval(room));
}

std::string_view LabelExpr::eval(std::string& value) const {
  if (terms_.size() == 1 && terms_[0].field > 0) return FIELDVIEW(terms_[0].field);
  value.clear();
  for (const Term& t : terms_) {
    if (t.field < 0)
      value += t.text;
    else if (t.field == 0)
      undefined_variable(t.text);
    else
      value += FIELDVIEW(t.field);
  }
  return value;
}

}  // namespace bx
