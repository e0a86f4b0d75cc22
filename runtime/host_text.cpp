#include "runtime/host_text.h"

#include "platform/cp437.h"

namespace bx {

bool is_utf8_text(std::string_view bytes, bool cut_end) {
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp;
    int len = utf8_char(bytes, i, cp);
    if (len < 0 && cut_end) break;
    if (len <= 0) return false;
    i += static_cast<size_t>(len);
  }
  return true;
}

TextFile text_file(std::string&& bytes, bool new_file) {
  TextFile f;
  const bool utf8 = new_file || is_utf8_text(bytes);
  f.final_eol = new_file || (!bytes.empty() && bytes.back() == '\n');
  f.text = MemoText::parse(std::move(bytes));
  f.text.utf8 = utf8;
  // A text without a line end of its own: a Linux file takes LF, a DOS
  // file CR LF.
  if (f.text.count() == 1) f.text.style = utf8 ? Eol::kLf : Eol::kCrLf;
  return f;
}

void write_text_file(const TextFile& file, const std::function<void(std::string_view)>& put) {
  const MemoText& t = file.text;
  t.write(put);
  size_t last = t.count() - 1;
  if (file.final_eol && !t.line(last).empty()) put(t.style == Eol::kLf ? "\n" : "\r\n");
}

}  // namespace bx
