// TYPE, COPY, DEL/ERASE, REN, MD and RD over the DOS file services, with
// the messages of MS-DOS 6.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "command/internal.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace bx::dos {
namespace {

bool has_wildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

std::vector<DirItem> files_matching(std::string_view pattern) {
  std::vector<DirItem> out;
  for (auto& it : list_dir(pattern, ""))
    if (it.attr.find('D') == std::string::npos) out.push_back(std::move(it));
  return out;
}

// A name made from a pattern of the target ("*.BAK", "A?.TXT") and the name
// of the source, as COPY and REN make them.
std::string map_name(std::string_view pattern, std::string_view name) {
  auto split = [](std::string_view s, std::string_view& base, std::string_view& ext) {
    size_t dot = s.rfind('.');
    base = dot == std::string_view::npos ? s : s.substr(0, dot);
    ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  };
  auto part = [](std::string_view pat, std::string_view src) {
    std::string out;
    for (size_t i = 0; i < pat.size(); ++i) {
      if (pat[i] == '*') {
        if (i < src.size()) out += src.substr(i);
        break;
      }
      if (pat[i] == '?') {
        if (i < src.size()) out += src[i];
      } else {
        out += pat[i];
      }
    }
    return out;
  };
  std::string_view pb, pe, nb, ne;
  split(pattern, pb, pe);
  split(name, nb, ne);
  std::string base = part(pb, nb);
  std::string ext = pattern.find('.') == std::string_view::npos ? std::string() : part(pe, ne);
  return ext.empty() ? base : base + "." + ext;
}

std::vector<std::string> words_of(std::string_view args, std::string* switches = nullptr) {
  std::vector<std::string> words;
  std::string sw = split_switches(args, &words);
  if (switches) *switches = sw;
  return words;
}

}  // namespace

void cmd_type(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words = words_of(args);
  if (words.empty()) {
    io.message("Required parameter missing");
    return;
  }
  std::string text;
  if (has_wildcards(words[0]) || read_whole(words[0], text) != 0) {
    io.message("File not found - " + words[0]);
    return;
  }
  // Ctrl-Z ends a DOS text file.
  if (size_t eof = text.find('\x1A'); eof != std::string::npos) text.erase(eof);
  io.put(text);
}

void cmd_copy(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words = words_of(args);
  if (words.empty()) {
    io.message("Required parameter missing");
    return;
  }
  const std::string& source = words[0];
  std::string target = words.size() > 1 ? words[1] : std::string();
  std::string dir = pattern_dir(source);
  std::vector<DirItem> found = files_matching(source);
  if (found.empty()) {
    io.message("File not found - " + source);
    io.line("        0 file(s) copied");
    return;
  }
  bool into_folder = target.empty() || target.back() == '\\' || target.back() == ':' ||
                     (!has_wildcards(target) && is_folder(target));
  int copied = 0;
  for (const auto& it : found) {
    std::string to;
    if (into_folder)
      to = target.empty()
               ? it.name
               : target + (target.back() == '\\' || target.back() == ':' ? "" : "\\") + it.name;
    else
      to = pattern_dir(target) + map_name(target.substr(pattern_dir(target).size()), it.name);
    if (has_wildcards(source)) io.line(dir + it.name);
    int err = copy_file(dir + it.name, to);
    if (err == COPY_SAME_FILE) {
      io.message("File cannot be copied onto itself");
    } else if (err != 0) {
      io.message("Unable to create destination");
    } else {
      ++copied;
    }
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, "%9d file(s) copied", copied);
  io.line(buf);
}

void cmd_del(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words = words_of(args);
  if (words.empty()) {
    io.message("Required parameter missing");
    return;
  }
  std::string pattern = words[0];
  if (is_folder(pattern)) pattern += "\\*.*";
  std::string name = pattern.substr(pattern_dir(pattern).size());
  if (name == "*.*" || name == "*") {
    io.line("All files in directory will be deleted!");
    io.put("Are you sure (Y/N)?");
    int key = io.key();
    io.line(key > 0 && key != '\r' && key != '\n' ? std::string(1, static_cast<char>(key)) : "");
    if (key != 'Y' && key != 'y') return;
  }
  std::vector<DirItem> found = files_matching(pattern);
  if (found.empty()) {
    io.message("File not found");
    return;
  }
  std::string dir = pattern_dir(pattern);
  for (const auto& it : found)
    if (erase_file(dir + it.name) != 0) io.message("Access denied - " + it.name);
}

void cmd_ren(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words = words_of(args);
  if (words.size() < 2) {
    io.message("Required parameter missing");
    return;
  }
  if (!pattern_dir(words[1]).empty()) {
    io.message("Invalid parameter");
    return;
  }
  std::string dir = pattern_dir(words[0]);
  std::vector<DirItem> found = files_matching(words[0]);
  if (found.empty()) {
    io.message("Duplicate file name or file not found");
    return;
  }
  for (const auto& it : found) {
    std::string to = dir + map_name(words[1], it.name);
    auto from_host = to_host(dir + it.name);
    auto to_host_path = to_host(to);
    // DOS never renames over another file; a change of case only is allowed.
    bool clash = file_exists(to) || is_folder(to);
    bool same = from_host && to_host_path && *from_host == *to_host_path;
    if (!from_host || !to_host_path || (clash && !same) ||
        std::rename(from_host->c_str(), to_host_path->c_str()) != 0)
      io.message("Duplicate file name or file not found");
  }
}

void cmd_md(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words = words_of(args);
  if (words.empty()) {
    io.message("Required parameter missing");
    return;
  }
  if (make_dir(words[0]) != 0) io.message("Unable to create directory");
}

void cmd_rd(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words = words_of(args);
  if (words.empty()) {
    io.message("Required parameter missing");
    return;
  }
  if (remove_dir(words[0]) != 0) io.message("Invalid path, not directory,\nor directory not empty");
}

}  // namespace bx::dos
