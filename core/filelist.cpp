#include "core/filelist.h"

#include <algorithm>
#include <cctype>

#include "core/shared.h"
#include "dos/files.h"
#include "native/mouse.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "runtime/color.h"
#include "runtime/datetime.h"
#include "runtime/screen.h"
#include "runtime/shadow.h"
#include "runtime/strings.h"

namespace bx {
namespace {

constexpr int kNameWidth = 12;
constexpr int kSizeWidth = 9;

bool is_dot_name(std::string_view name) {
  return name == "." || name == "..";
}

unsigned char ascii_lower(char c) {
  auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

int compare_nocase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = ascii_lower(a[i]);
    unsigned char y = ascii_lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Folders and files in the order a user reads them: "." and ".." first,
// then by name without regard to case (the host's names are mixed case,
// where DOS names were all upper case).
bool name_before(const ListEntry& a, const ListEntry& b) {
  bool da = is_dot_name(a.name), db = is_dot_name(b.name);
  if (da != db) return da;
  if (da) return a.name.size() < b.name.size();
  int c = compare_nocase(a.name, b.name);
  return c != 0 ? c < 0 : a.name < b.name;
}

// Whether a DOS path and a batch line can carry the name. "x\y" reads as
// the entry y of the folder x, which an erase or a copy would then hit
// instead; a line break would end the CALL line of Run File and start a
// command of its own; a carriage return or a tab typed into a path field
// by the file picker would arrive as Enter or Tab.
bool dos_nameable(const std::string& name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return c == '\\' || u < 0x20 || u == 0x7F;
  });
}

bool has_attr(const ListEntry& e, char letter) {
  return std::string_view(e.attr).find(letter) != std::string_view::npos;
}

std::string folder_line(const ListEntry& e) {
  return PADR(shown_name(e.name, kNameWidth), kNameWidth) + " " + PADR("< DIRECTORY >", 27);
}

std::string file_line(const ListEntry& e, bool attributes) {
  std::string line = PADR(shown_name(e.name, kNameWidth), kNameWidth);
  line += ' ';
  line += size_text(e.size, kSizeWidth);
  line += ' ';
  line += host_date_text(e.mtime);
  line += ' ';
  line += host_time_text(e.mtime);
  if (attributes) {
    line += ' ';
    line += e.attr;
  }
  return line;
}

}  // namespace

int drive_count() {
  char last = G.LASTDRIVE.empty()
                  ? 'C'
                  : static_cast<char>(std::toupper(static_cast<unsigned char>(G.LASTDRIVE[0])));
  if (last < 'A' || last > 'Z') last = 'C';
  return last - 'A' + 1;
}

FileList list_folder(std::string_view path, bool hidden_files, bool attributes) {
  FileList list;
  list.drives = drive_count();
  list.attributes = attributes;
  // One listing serves both halves: folders that are not hidden, then the
  // files (hidden ones too when asked for). The entries are kept as they
  // come and sorted once.
  dos::each_dir_item(std::string(path) + "*.*", hidden_files ? "HSD" : "D", [&](dos::DirItem& it) {
    bool folder = it.attr.find('D') != std::string::npos;
    if (!dos_nameable(it.name) || (folder && it.attr.find('H') != std::string::npos)) return;
    ListEntry& e = list.entries.emplace_back();
    e.name = std::move(it.name);
    e.size = it.size;
    e.mtime = it.mtime;
    it.attr.copy(e.attr, sizeof e.attr - 1);
    if (folder) {
      ++list.folders;
    } else {
      ++list.files;
      list.bytes += e.size;
    }
  });
  // Folders before files, each by name.
  auto files = std::partition(list.entries.begin(), list.entries.end(),
                              [](const ListEntry& e) { return has_attr(e, 'D'); });
  std::sort(list.entries.begin(), files, name_before);
  std::sort(files, list.entries.end(), name_before);
  return list;
}

std::string line_text(const FileList& list, int n) {
  if (is_drive_line(list, n))
    return PADR("Drive " + std::string(1, static_cast<char>('A' + n - 1)) + ":", 38);
  const ListEntry& e = entry_of(list, n);
  return is_folder_line(list, n) ? folder_line(e) : file_line(e, list.attributes);
}

AchoiceItems list_items(const FileList& list) {
  return {list.lines(), [&list](int i) { return line_text(list, i + 1); }};
}

StartLine start_line(const FileList& list, std::string_view path, int rows) {
  StartLine s;
  if (!list.entries.empty()) {
    s.line = list.drives + 1;
  } else {
    int own = path.empty() ? 0 : std::toupper(static_cast<unsigned char>(path[0])) - 'A' + 1;
    s.line = own >= 1 && own <= list.drives ? own : list.drives;
  }
  s.line = std::max(1, s.line);
  // The drive lines stand above the start line as far as the window has room.
  s.row = std::min(s.line - 1, rows - 1);
  return s;
}

bool is_drive_line(const FileList& list, int n) {
  return n >= 1 && n <= list.drives;
}

bool is_folder_line(const FileList& list, int n) {
  return n > list.drives && n <= list.drives + list.folders;
}

const ListEntry& entry_of(const FileList& list, int n) {
  return list.entries[static_cast<size_t>(n - list.drives - 1)];
}

std::string root_path(char drive) {
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive)))) + ":\\";
}

std::string drive_path(char drive) {
  std::string path = root_path(drive);
  std::string dir = CURDIR(std::string(1, drive));
  if (!dir.empty()) path += dir + "\\";
  return path;
}

std::string folder_path(std::string_view path, std::string_view name) {
  std::string root = root_path(path.empty() ? 'C' : path[0]);
  if (name == ".") return root;
  if (name == "..") {
    if (path.size() <= root.size()) return root;
    size_t cut = path.find_last_of('\\', path.size() - 2);
    return std::string(path.substr(0, cut + 1));
  }
  return std::string(path) + std::string(name) + "\\";
}

std::string size_text(int64_t bytes, int width) {
  std::string s = std::to_string(bytes);
  int64_t n = bytes;
  for (const char* unit = "KMGTPE"; static_cast<int>(s.size()) > width && *unit != '\0'; ++unit) {
    n = n / 1024 + (n % 1024 != 0);
    s = std::to_string(n) + *unit;
  }
  return PADL(s, width);
}

std::string shown_name(std::string_view name, int width) {
  std::string s = utf8_to_cp437(name);
  if (static_cast<int>(s.size()) > width && width > 0) {
    s.resize(static_cast<size_t>(width - 1));
    s += '~';
  }
  return s;
}

std::string shown_path(std::string_view path, int width) {
  std::string s = utf8_to_cp437(path);
  if (static_cast<int>(s.size()) > width && width > 3)
    s = "..." + s.substr(s.size() - static_cast<size_t>(width - 3));
  return s;
}

void draw_list_frame(int top, int left, int bottom, int right, const std::string& title_color) {
  std::string color = G.BRFORELO + "/" + G.BRBACKLO;
  int inner = right - left - 1;
  DISPBEGIN();
  SHADOW(top + 1, left + 2, bottom + 1, right + 2, 8);
  DISPBOX(
      top, left, bottom, right,
      CHR(213) + CHR(205) + CHR(184) + CHR(179) + CHR(190) + CHR(205) + CHR(212) + CHR(179) + " ",
      color);
  DISPOUTAT(top + 2, left, CHR(198) + REPLICATE(CHR(205), inner) + CHR(181), color);
  DISPOUTAT(top + 1, left + 2, PADR("Reading files ...", 40), title_color);
  DISPEND();
}

void list_hot_spots(int top, int left, int width, int rows, int lines, int arrow_col) {
  if (!G.MOUSE) return;
  for (int k = 1; k <= std::min(rows, lines); ++k) KEYS((top + k - 1) * 80 + left, width, 200 + k);
  uint8_t attr = color_pair_attr(G.BRFORELO + "/" + G.BRBACKLO);
  put_text(top, arrow_col, CHR(24), attr);
  put_text(top + rows - 1, arrow_col, CHR(25), attr);
  KEYS(top * 80 + arrow_col, 1, K_PGUP);
  KEYS((top + rows - 1) * 80 + arrow_col, 1, K_PGDN);
}

}  // namespace bx
