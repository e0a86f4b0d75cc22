// TYPE, COPY, DEL/ERASE, REN, MD and RD over the DOS file services, with
// the messages of MS-DOS 6.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "command/batch_line.h"
#include "command/internal.h"
#include "dos/devices.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "dos/printer.h"
#include "platform/console.h"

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

void copied_line(const CommandIo& io, int copied) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%9d file(s) copied", copied);
  io.line(buf);
}

// Reads what a device gives: nothing from NUL and the printer; the
// console's input up to Ctrl-Z or its end; a serial port up to Ctrl-Z.
bool read_device(const CommandIo& io, const Device& dev, std::string& out) {
  out.clear();
  int fd = -1;
  if (dev.kind == Device::Kind::kConsole) {
    fd = io.in;
  } else if (dev.kind == Device::Kind::kSerial) {
    fd = open(serial_host_path(dev).c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
  } else {
    return true;
  }
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.find('\x1A') != std::string::npos) break;
  }
  if (fd != io.in) close(fd);
  return true;
}

// Writes data to a device; false when it could not take it.
bool write_device(const CommandIo& io, const Device& dev, std::string_view data) {
  switch (dev.kind) {
    case Device::Kind::kNul:
      return true;
    case Device::Kind::kConsole:
      io.put(data);
      return true;
    case Device::Kind::kPrinter:
      return data.empty() || print_data(data) == 0;
    case Device::Kind::kSerial: {
      int fd = open(serial_host_path(dev).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      bool ok = fd >= 0 && write_all(fd, data);
      if (fd >= 0) close(fd);
      return ok;
    }
  }
  return false;
}

// A COPY command line: sources joined by "+", a destination, and the
// /A (text up to Ctrl-Z) and /B (every byte) switches, each for the file
// before it and those after it.
struct CopyPart {
  std::string name;
  char mode = 0;  // 'A', 'B', or 0: the default
};
struct CopyLine {
  std::vector<CopyPart> sources;
  std::optional<CopyPart> dest;
  bool too_many = false;
};

CopyLine parse_copy(std::string_view args) {
  CopyLine line;
  char mode = 0;
  bool plus = false;
  CopyPart* last = nullptr;
  size_t i = 0;
  while (i < args.size()) {
    char c = args[i];
    if (is_separator(c)) {
      ++i;
    } else if (c == '+') {
      plus = true;
      ++i;
    } else if (c == '/') {
      char sw = i + 1 < args.size()
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(args[i + 1])))
                    : 0;
      if (sw == 'A' || sw == 'B') {
        mode = sw;
        if (last) last->mode = sw;
      }
      i += 2;
      while (i < args.size() && !is_separator(args[i]) && args[i] != '+' && args[i] != '/') ++i;
    } else {
      std::string word = quoted_word(args, i, [](char d, const std::string&) {
        return is_separator(d) || d == '+' || d == '/';
      });
      CopyPart part{word, mode};
      if (line.sources.empty() || plus) {
        line.sources.push_back(part);
        last = &line.sources.back();
      } else if (!line.dest) {
        line.dest = part;
        last = &*line.dest;
      } else {
        line.too_many = true;
      }
      plus = false;
    }
  }
  return line;
}

// COPY of several sources into one destination (the first source when none
// is named), and copies from or to a device. Sources are text up to Ctrl-Z
// unless /B says otherwise, and a text destination ends with Ctrl-Z, as
// DOS combined files.
void combine(const CommandIo& io, const CopyLine& line) {
  bool joined = line.sources.size() > 1 || has_wildcards(line.sources.front().name);
  std::string dest = line.dest ? line.dest->name : line.sources.front().name;
  auto dest_host = dos_device(dest) ? std::nullopt : to_host(dest);
  std::string data;
  int found = 0;
  for (const CopyPart& src : line.sources) {
    bool ascii = src.mode == 'A' || (src.mode == 0 && line.sources.size() > 1);
    std::vector<std::string> names;
    if (auto dev = dos_device(src.name)) {
      std::string text;
      if (read_device(io, *dev, text)) {
        names.push_back(src.name);
        if (dev->kind == Device::Kind::kConsole || ascii)
          if (size_t eof = text.find('\x1A'); eof != std::string::npos) text.erase(eof);
        data += text;
        ++found;
      }
      continue;
    }
    std::string dir = pattern_dir(src.name);
    for (const auto& it : files_matching(src.name)) {
      // The destination among later sources would be read after it was
      // emptied on DOS: it is left out, and nothing of it is lost.
      if (found > 0 && dest_host && to_host(dir + it.name) == dest_host) {
        io.message("Content of destination lost before copy");
        continue;
      }
      std::string text;
      if (read_whole(dir + it.name, text) != 0) continue;
      if (ascii)
        if (size_t eof = text.find('\x1A'); eof != std::string::npos) text.erase(eof);
      if (joined) io.line(dir + it.name);
      data += text;
      ++found;
    }
  }
  if (found == 0) {
    io.message("File not found - " + line.sources.front().name);
    copied_line(io, 0);
    return;
  }
  char dest_mode = line.dest ? line.dest->mode : 0;
  if (dest_mode == 'A' || (dest_mode == 0 && line.sources.size() > 1)) data += '\x1A';
  bool ok = true;
  if (auto dev = dos_device(dest)) {
    ok = write_device(io, *dev, data);
    if (!ok) io.message("Write fault error writing device " + dev->name);
  } else {
    if (dest.back() == '\\' || dest.back() == ':' || is_folder(dest))
      dest += std::string(dest.back() == '\\' || dest.back() == ':' ? "" : "\\") +
              line.sources.front().name.substr(pattern_dir(line.sources.front().name).size());
    ok = write_whole(dest, data) == 0;
    if (!ok) io.message("Unable to create destination");
  }
  copied_line(io, ok ? 1 : 0);
}

}  // namespace

void cmd_type(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words = words_of(args);
  std::string text;
  if (auto dev = dos_device(words[0])) {
    if (!read_device(io, *dev, text)) {
      io.message("File not found - " + words[0]);
      return;
    }
  } else if (has_wildcards(words[0]) || read_whole(words[0], text) != 0) {
    io.message("File not found - " + words[0]);
    return;
  }
  // Ctrl-Z ends a DOS text file.
  if (size_t eof = text.find('\x1A'); eof != std::string::npos) text.erase(eof);
  io.put(text);
}

void cmd_copy(const CommandIo& io, std::string_view args) {
  CopyLine line = parse_copy(args);
  if (line.sources.empty()) return;  // only switches
  if (line.too_many) {
    io.message("Too many parameters");
    return;
  }
  const CopyPart& first = line.sources.front();
  bool wild = has_wildcards(first.name);
  bool dest_device = line.dest && dos_device(line.dest->name);
  bool dest_file = line.dest && !dest_device && !has_wildcards(line.dest->name) &&
                   line.dest->name.back() != '\\' && line.dest->name.back() != ':' &&
                   !is_folder(line.dest->name);
  // Sources joined by "+", or a pattern copied to one file, are combined.
  if (line.sources.size() > 1 || (wild && (dest_file || dest_device)) || dos_device(first.name) ||
      dest_device) {
    combine(io, line);
    return;
  }
  const std::string& source = first.name;
  std::string target = line.dest ? line.dest->name : std::string();
  std::string dir = pattern_dir(source);
  std::vector<DirItem> found = files_matching(source);
  if (found.empty()) {
    io.message("File not found - " + source);
    copied_line(io, 0);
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
    if (wild) io.line(dir + it.name);
    int err = copy_file(dir + it.name, to);
    if (err == COPY_SAME_FILE) {
      io.message("File cannot be copied onto itself");
    } else if (err != 0) {
      io.message("Unable to create destination");
    } else {
      ++copied;
    }
  }
  copied_line(io, copied);
}

void cmd_del(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words = words_of(args);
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
  if (make_dir(words[0]) != 0) io.message("Unable to create directory");
}

void cmd_rd(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words = words_of(args);
  if (remove_dir(words[0]) != 0) io.message("Invalid path, not directory,\nor directory not empty");
}

}  // namespace bx::dos
