#include "files/tree.h"

#include <algorithm>

#include "core/dialogs.h"
#include "core/filelist.h"
#include "core/listkeys.h"
#include "core/shared.h"
#include "native/mouse.h"
#include "native/sysinfo.h"
#include "platform/cp437.h"
#include "runtime/achoice.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/forms.h"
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

void new_folder(const std::string& path) {
  HelpContext help_context(111);
  std::string name = SPACE(8);
  ReadResult r;
  {
    ScreenKept kept;
    const std::vector<std::string> lines = {"Enter new directory name:", " "};
    BOXER(lines, {}, {}, false);
    BoxText at = box_text_at(lines);
    GETLIST.clear();
    // "/" cannot stand in a host folder's name.
    CMD_GET(at.row + 1, at.col, name, "TRTEMP", "", {},
            [&] { return name.find_first_of(":.\\/") == std::string::npos; });
    SETCURSOR(SC_NORMAL);
    r = READMODAL(GETLIST);
    GETLIST.clear();
    SETCURSOR(SC_NONE);
    name = typed_host_name(ALLTRIM(name));
  }
  if (r.accepted && !name.empty()) {
    int e = FT_MKDIR(path + name);
    if (e == 3 || e == 99)
      message("Specified path not found!", 112);
    else if (e == 5)
      message("Access denied, directory may already exist!", 113);
  }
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

std::string TREE() {
  Proc p("TREE");
  ScreenKept kept;
  SETCURSOR(SC_NONE);
  SETCOLOR(list_color());
  std::string& path = tree_path();
  if (path.empty()) path = root_path(GET_DR()[0]);

  std::string picked;
  FileList list;
  StartLine start;
  bool rebuild = true;
  for (;;) {
    if (rebuild) {
      draw_frame();
      list = list_folder(path, true, true);
      start = start_line(list, path);
      DISPOUTAT(5, 5, PADR(shown_path(path, 40), 40), title_color());
      draw_totals(list, path);
    }
    hot_spots(list);
    int row = start.row;
    int n = ACHOICE(
        kTop, kLeft, kBottom, kRight, list_items(list), true,
        [&](int mode, int item, int r) {
          row = r;
          return MCHOICE2(mode, item, r);
        },
        start.line, start.row);
    if (G.MOUSE) CR_OFF();
    rebuild = true;
    if (n == 0) break;
    if (LASTKEY() == K_ALT_N) {
      new_folder(path);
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
      if (LASTKEY() == K_ALT_E)
        remove_folder(path, e.name);
      else
        path = folder_path(path, e.name);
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
