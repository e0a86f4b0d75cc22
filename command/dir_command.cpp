// DIR: the listing of MS-DOS 6 (volume lines, one line per entry or five
// names a line with /W, the totals and the free bytes).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "command/internal.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace bx::dos {
namespace {

bool is_dir(const DirItem& it) {
  return it.attr.find('D') != std::string::npos;
}

// "NAME     EXT" for a name DOS could hold; a longer host name whole.
std::string name_column(const std::string& name) {
  size_t dot = name.rfind('.');
  if (name == "." || name == ".." || dot == 0 || dot == std::string::npos) dot = name.size();
  std::string base = name.substr(0, dot);
  std::string ext = dot < name.size() ? name.substr(dot + 1) : "";
  char buf[32];
  if (base.size() <= 8 && ext.size() <= 3) {
    std::snprintf(buf, sizeof buf, "%-8s %-3s", base.c_str(), ext.c_str());
    return buf;
  }
  return name.size() < 12 ? name + std::string(12 - name.size(), ' ') : name;
}

std::string date_time(int64_t mtime) {
  time_t t = static_cast<time_t>(mtime);
  struct tm tm;
  localtime_r(&t, &tm);
  int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d  %2d:%02d%c", tm.tm_mon + 1, tm.tm_mday,
                tm.tm_year % 100, hour, tm.tm_min, tm.tm_hour < 12 ? 'a' : 'p');
  return buf;
}

std::string entry_line(const DirItem& it) {
  char size[32];
  if (is_dir(it))
    std::snprintf(size, sizeof size, " %-13s", "<DIR>");
  else
    std::snprintf(size, sizeof size, "%14s", grouped(it.size).c_str());
  return name_column(it.name) + size + " " + date_time(it.mtime);
}

std::string wide_entry(const DirItem& it) {
  std::string text = is_dir(it) ? "[" + it.name + "]" : it.name;
  return text.size() < 16 ? text + std::string(16 - text.size(), ' ') : text + " ";
}

// The pattern a DIR argument stands for: a folder lists its contents, and
// a name without an extension matches every extension, as on DOS.
std::string listing_pattern(std::string arg) {
  if (arg.empty()) return "*.*";
  char last = arg.back();
  if (last == '\\' || last == ':') return arg + "*.*";
  if (arg.find_first_of("*?") == std::string::npos && is_folder(arg)) return arg + "\\*.*";
  std::string name = arg.substr(pattern_dir(arg).size());
  if (name.find('.') == std::string::npos) return arg + ".*";
  return arg;
}

char drive_of(std::string_view pattern) {
  if (pattern.size() >= 2 && pattern[1] == ':')
    return static_cast<char>(std::toupper(static_cast<unsigned char>(pattern[0])));
  return current_drive();
}

// Writes the lines, pausing when asked to before a line that would no
// longer fit on the terminal: a page is its rows but two, the command's own
// line and the question's. The line end after the key and an empty line
// begin the next page.
class Pager {
 public:
  Pager(const CommandIo& io, bool pause)
      : io_(io), pause_(pause), page_(std::max((io.rows ? io.rows() : 25) - 2, 2)) {}
  void line(std::string_view text = {}) {
    if (pause_ && lines_ == page_) {
      io_.put("Press any key to continue . . .");
      io_.key();
      io_.line();
      io_.line();
      lines_ = 1;
    }
    io_.line(text);
    ++lines_;
  }

 private:
  const CommandIo& io_;
  bool pause_;
  int page_;
  int lines_ = 0;
};

}  // namespace

void cmd_dir(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words;
  std::string sw = split_switches(args, &words);
  bool wide = sw.find('W') != std::string::npos;
  bool all = sw.find('A') != std::string::npos;
  bool bare = sw.find('B') != std::string::npos;
  std::string pattern = listing_pattern(words.empty() ? std::string() : words[0]);
  char drive = drive_of(pattern);
  if (!drive_mapped(drive)) {
    io.message("Invalid drive");
    return;
  }
  std::vector<DirItem> items = list_dir(pattern, all ? "DHS" : "D");
  bool paged = sw.find('P') != std::string::npos;
  Pager out(io, paged);
  if (bare) {
    bool any = false;
    for (const auto& it : items) {
      if (it.name == "." || it.name == "..") continue;
      out.line(it.name);
      any = true;
    }
    if (!any) io.message("File not found");
    return;
  }
  std::string folder =
      full_path(pattern_dir(pattern).empty() ? std::string(1, drive) + ":" : pattern_dir(pattern));
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  out.line();
  volume_lines([&](std::string_view text) { out.line(text); }, drive);
  out.line(" Directory of " + folder);
  out.line();
  if (items.empty()) {
    out.line("File not found");
    return;
  }
  long long bytes = 0;
  std::string row;
  int in_row = 0;
  for (const auto& it : items) {
    if (!is_dir(it)) bytes += it.size;
    if (!wide) {
      out.line(entry_line(it));
      continue;
    }
    row += wide_entry(it);
    if (++in_row == 5) {
      out.line(row.substr(0, row.find_last_not_of(' ') + 1));
      row.clear();
      in_row = 0;
    }
  }
  if (!row.empty()) out.line(row.substr(0, row.find_last_not_of(' ') + 1));
  char buf[96];
  std::snprintf(buf, sizeof buf, "%9zu file(s)%15s bytes", items.size(), grouped(bytes).c_str());
  out.line(buf);
  std::snprintf(buf, sizeof buf, "%32s bytes free", grouped(free_space(drive - 'A' + 1)).c_str());
  out.line(buf);
}

}  // namespace bx::dos
