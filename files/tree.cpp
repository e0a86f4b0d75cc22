#include "files/tree.h"

#include <algorithm>

#include "core/dialogs.h"
#include "core/filelist.h"
#include "core/host_field.h"
#include "core/listkeys.h"
#include "core/shared.h"
#include "dos/drives.h"
#include "dos/fileinfo.h"
#include "native/mouse.h"
#include "native/sysinfo.h"
#include "platform/error_words.h"
#include "runtime/achoice.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/forms.h"
#include "runtime/host_entry.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/screen_kept.h"
#include "runtime/strings.h"

namespace bx {
namespace {

constexpr int kTop = 7, kLeft = 5, kBottom = 18, kRight = 48;

std::string frame_color() {
  return G.BRFORELO + "/" + G.BRBACKLO;
}
std::string list_color() {
  return G.VD ? frame_color() + "," + G.BRFOREHI + "/" + G.BRBACKHI : "N/W, W/N";
}
std::string title_color() {
  return G.VD ? G.POPBOXFORE + "/" + G.BRBACKLO : "N/W";
}

void draw_frame() {
  DISPBEGIN();
  draw_list_frame(4, 3, 19, 50, title_color());
  // The bottom line carries the label "Alt+" of the Alt keys.
  DISPOUTAT(19, 3, CHR(212) + CHR(181) + "   + " + CHR(198) + REPLICATE(CHR(205), 39) + CHR(190),
            frame_color());
  DISPOUTAT(19, 5, "Alt", G.VD ? G.BRFOREHI + "/" + G.BRBACKLO : "N/W");
  DISPEND();
}

// A number right-aligned in its columns; a longer one takes what it needs
// rather than turning into asterisks.
std::string count_text(int64_t n, int width) {
  return PADL(std::to_string(n), std::max(width, static_cast<int>(std::to_string(n).size())));
}

void draw_totals(const FileList& list, const std::string& path) {
  // A drive without a disk or a folder that cannot be read is not asked.
  bool listed = !list.entries.empty();
  int64_t free = listed ? DISKSPACE(path[0] - 'A' + 1) : 0;
  std::string color = G.VD ? G.POPBOXFORE + "/" + G.BACKGROUND : "W/N";
  DISPOUTAT(
      22, 10,
      PADR(count_text(list.files, 6) + " Files " + size_text(list.bytes, 10) + " Bytes used", 44),
      color);
  DISPOUTAT(23, 10, PADR(size_text(free, 10) + " Bytes available disk space", 44), color);
}

void hot_spots(const FileList& list) {
  if (!G.MOUSE) return;
  list_hot_spots(kTop, kLeft, kRight - kLeft + 1, kBottom - kTop + 1, list.lines(), 50);
  DISPOUTAT(23, 0, CHR(237), "W/" + G.BACKGROUND);
  KEYS(23 * 80, 1, K_ESC);
  // A click on the file handler's commands leaves the list for them.
  for (int r = 4; r <= 22; r += 2) KEYS(r * 80 + 55, 20, K_TAB);
  CR_ON();
}

void message(const std::string& text, int help) {
  HelpContext help_context(help);
  BOXER(text);
}

void message(const std::vector<std::string>& lines, int help) {
  HelpContext help_context(help);
  BOXER(lines);
}

// What a new folder's name may be: a name, not a path ("\\" and "/"
// would make one), not the drive (":"), and not "." or "..".
bool folder_name_ok(const std::string& field, const HostEntry& entry) {
  if (!host_field_fits(field, "name")) return false;
  std::string name = entry.host(ALLTRIM(field));
  if (name.find_first_of(":\\/") == std::string::npos && name != "." && name != "..") return true;
  message("A directory name may not hold \":\", \"\\\" or \"/\"!", 111);
  return false;
}

// The new folder's name, made in path; "" when none was made.
std::string new_folder(const std::string& path) {
  HelpContext help_context(111);
  HostEntry entry;
  std::string name = host_field(entry);
  std::string host;
  ReadResult r;
  {
    ScreenKept kept;
    const std::vector<std::string> lines = {"Enter new directory name:", " "};
    BOXER(lines, {}, {}, false);
    BoxText at = box_text_at(lines);
    GETLIST.clear();
    CMD_GET(at.row + 1, at.col, name, "TRTEMP", "@S25", {}, [&] {
      return name.find_first_not_of(' ') == std::string::npos || folder_name_ok(name, entry);
    });
    SETCURSOR(SC_NORMAL);
    r = READMODAL(GETLIST);
    GETLIST.clear();
    SETCURSOR(SC_NONE);
    host = entry.host(ALLTRIM(name));
  }
  if (!r.accepted || host.empty()) return {};
  int e = FT_MKDIR(path + host);
  if (e == 0) return host;
  std::string why = error_text(e);
  if (e == 3 || e == 99)
    message({PADR("Specified path not found!", static_cast<int>(why.size())), why}, 112);
  else if (e == 5)
    message({"Access denied, directory may already exist!", why}, 113);
  else
    message({PADR("Unable to make the directory!", static_cast<int>(why.size())), why}, 0);
  return {};
}

bool has_entries(const std::string& folder) {
  for (const DirEntry& e : DIRECTORY(folder + "\\*.*", "HSD"))
    if (e.name != "." && e.name != "..") return true;
  return false;
}

void remove_folder(const std::string& path, const std::string& name) {
  // "." and ".." stand for the folder on view and its parent, never for a
  // folder the user means to remove.
  if (name == "." || name == "..") {
    BOXER("Unable to erase directory!");
    return;
  }
  std::string folder = path + name;
  int e = FT_RMDIR(folder);
  if (e == 3 || e == 99)
    BOXER("Unable to erase directory!");
  else if (e == 16 || (e == 5 && has_entries(folder)))
    BOXER("Directory not empty!");
  else if (e == 5)  // a folder the user may not remove
    BOXER("Unable to erase directory!");
}

}  // namespace

std::string& OOPS_DIR() {
  static std::string dir;
  return dir;
}

std::string& tree_path() {
  static std::string path;
  return path;
}

namespace {

// Where the highlight stood when the browser was left: the entry's name
// and place in the list, and its row in the window.
struct Highlight {
  std::string path;  // the folder it belongs to
  std::string name;  // the entry's host name ("" for a drive line)
  int index = -1;    // the entry's place among the entries
  int row = 0;
};

Highlight& kept_highlight() {
  static Highlight kept;
  return kept;
}

// The line to start on: the entry highlighted last in this folder, or,
// when it is gone, the one that took its place; else the first entry.
StartLine start_at(const FileList& list, const std::string& path, const Highlight& kept) {
  StartLine start = start_line(list, path);
  if (kept.path != path || kept.index < 0 || list.entries.empty()) return start;
  int k = std::min(kept.index, static_cast<int>(list.entries.size()) - 1);
  for (size_t i = 0; i < list.entries.size(); ++i)
    if (list.entries[i].name == kept.name) k = static_cast<int>(i);
  return {list.drives + k + 1, kept.row};
}

Highlight highlight_of(const FileList& list, const std::string& path, int line, int row) {
  if (line <= list.drives || line > list.lines()) return {path, {}, -1, row};
  return {path, entry_of(list, line).name, line - list.drives - 1, row};
}

}  // namespace

void resume_browser(std::string_view at) {
  // The batch file holds it as one word: in quotes when it has blanks.
  std::string where(at);
  if (where.size() >= 2 && where.front() == '"' && where.back() == '"')
    where = STRTRAN(where.substr(1, where.size() - 2), "\"\"", "\"");
  size_t cut = where.rfind('\\');
  if (!dos::is_dos_drive_path(where) || cut == std::string::npos) return;
  // A folder the program took away: the browser starts as on a new run.
  if (!dos::is_folder(where.substr(0, cut + 1))) return;
  tree_path() = where.substr(0, cut + 1);
  kept_highlight() = {tree_path(), where.substr(cut + 1), 0, 0};
}

void forget_browser() {
  tree_path().clear();
  kept_highlight() = {};
}

std::string browser_place() {
  const Highlight& kept = kept_highlight();
  return tree_path() + (kept.path == tree_path() ? kept.name : std::string());
}

std::string TREE() {
  Proc p("TREE");
  ScreenKept screen;
  SETCURSOR(SC_NONE);
  SETCOLOR(list_color());
  std::string& path = tree_path();
  if (path.empty()) path = root_path(GET_DR()[0]);
  Highlight& kept = kept_highlight();

  std::string picked;
  FileList list;
  StartLine start;
  bool rebuild = true;
  int item = 1;
  int row = 0;
  for (;;) {
    if (rebuild) {
      draw_frame();
      list = list_folder(path, true, true);
      start = start_at(list, path, kept);
      DISPOUTAT(5, 5, PADR(shown_path(path, 40), 40), title_color());
      draw_totals(list, path);
    }
    hot_spots(list);
    item = start.line;
    row = start.row;
    int n = ACHOICE(
        kTop, kLeft, kBottom, kRight, list_items(list), true,
        [&](int mode, int it, int r) {
          item = it;
          row = r;
          return MCHOICE2(mode, it, r);
        },
        start.line, start.row);
    if (G.MOUSE) CR_OFF();
    rebuild = true;
    kept = highlight_of(list, path, n == 0 ? item : n, row);
    if (n == 0) break;
    if (LASTKEY() == K_ALT_N) {
      std::string made = new_folder(path);
      if (!made.empty()) kept = {path, made, kept.index, row};
      continue;
    }
    if (is_drive_line(list, n)) {
      if (LASTKEY() == K_ALT_E) {
        // Nothing stands behind a drive line to erase: the list stays.
        start = {n, row};
        rebuild = false;
        continue;
      }
      path = drive_path(static_cast<char>('A' + n - 1));
      continue;
    }
    const ListEntry& e = entry_of(list, n);
    if (is_folder_line(list, n)) {
      if (LASTKEY() == K_ALT_E) {
        remove_folder(path, e.name);
      } else {
        std::string from = path;
        path = folder_path(path, e.name);
        // Up a level, the highlight goes to the folder just left.
        if (e.name == ".." && from.size() > path.size()) {
          std::string left = from.substr(path.size(), from.size() - path.size() - 1);
          kept = {path, left, 0, row};
        }
      }
      continue;
    }
    // The file handler's buttons go to "Erase File", which asks first.
    if (LASTKEY() == K_ALT_E) CMD_KEYBOARD("E");
    picked = path + e.name;
    break;
  }
  if (!picked.empty()) OOPS_DIR() = path;
  return picked;
}

}  // namespace bx
