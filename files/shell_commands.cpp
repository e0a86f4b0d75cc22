#include "files/shell_commands.h"

#include <algorithm>

#include "core/dialogs.h"
#include "core/filelist.h"
#include "core/form_keys.h"
#include "core/host_field.h"
#include "core/shared.h"
#include "dos/command_line.h"
#include "dos/drives.h"
#include "dos/fileinfo.h"
#include "files/tree.h"
#include "native/mouse.h"
#include "native/putkey.h"
#include "native/sysinfo.h"
#include "platform/cp437.h"
#include "platform/error_words.h"
#include "platform/hostfile.h"
#include "runtime/files.h"
#include "runtime/forms.h"
#include "runtime/host_entry.h"
#include "runtime/host_text.h"
#include "runtime/keyboard.h"
#include "runtime/memoedit.h"
#include "runtime/process.h"
#include "runtime/screen.h"
#include "runtime/set.h"
#include "runtime/strings.h"
#include "runtime/viewer.h"

namespace bx::shell {
namespace {

bool have_file(const std::string& file) {
  if (file.empty()) message("No file selected!", 102);
  return !file.empty();
}

bool answered_yes() {
  return LASTKEY() == 'Y' || LASTKEY() == 'y';
}

std::string name_of(const std::string& file) {
  return file.substr(file.rfind('\\') + 1);
}

std::string folder_of(const std::string& file) {
  return file.substr(0, file.rfind('\\') + 1);
}

// An external program on a file, while the menu system stays loaded.
void run_on(const std::string& program, const std::string& file) {
  // A program path with blanks ("C:\My Tools\view.sh") is one word.
  OVERLAP(dos::quote_arg(ALLTRIM(program)) + " " + dos::quote_arg(file), 600, true);
}

// A copy goes into a folder: a path with a "." is a file name typed in the
// wrong field, unless it names a folder that exists ("C:\MY.DOCS\").
bool copy_path_ok(const std::string& path) {
  std::string p = ALLTRIM(path);
  return p.find('.') == std::string::npos || dos::is_folder(p);
}

// A size as a user sets it: whole megabytes or kilobytes where it is one.
std::string size_words(int64_t bytes) {
  if (bytes >= (1 << 20) && bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1 << 10) && bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

ReadResult read_entry(int help) {
  SETCURSOR(SC_NORMAL);
  HelpContext help_context(help);
  ReadResult r = READMODAL(GETLIST);
  GETLIST.clear();
  SETCURSOR(SC_NONE);
  return r;
}

void message(const std::string& text, int help) {
  HelpContext help_context(help);
  BOXER(text);
}

void message(const std::vector<std::string>& lines, int help) {
  HelpContext help_context(help);
  BOXER(lines);
}

void erase_file(const std::string& file) {
  if (!have_file(file)) return;
  // The box is as wide as its first line: a longer name is cut to fit.
  message({"Are you sure you wish to delete", "file " + shown_name(name_of(file), 21) + "? Y/N"},
          105);
  if (answered_yes()) FERASE(file);
}

void view_file(const std::string& file) {
  if (!have_file(file)) return;
  if (EMPTY(G.TXTVIEW)) {
    if (int e = FT_DFSETUP(file, 4, 0, 24, 79, 1, 15, 14, "Qq", false, 1, 128, 4096)) {
      message({"Unable to open file!", error_text(e)}, 0);
      return;
    }
    FT_DFSTATUS(3, shown_path(file, 60));
    // The wheel scrolls the text.
    if (G.MOUSE) CR_ON();
    FT_DISPFIL();
    if (G.MOUSE) CR_OFF();
    FT_DFCLOSE();
    return;
  }
  std::string ending = UPPER(RIGHT(file, 4));
  std::string viewer = G.TXTVIEW;
  if (ending == ".GIF" || ending == ".PCX")
    viewer = G.GIFVIEW;
  else if (ending == ".ZIP" || ending == ".ARJ" || ending == ".LZH")
    viewer = G.ZIPVIEW;
  // No viewer of its own for pictures or archives: the text viewer has a go.
  if (EMPTY(viewer)) viewer = G.TXTVIEW;
  run_on(viewer, file);
}

namespace {

// The folder a typed name without drive and folder belongs to: the one the
// browser shows.
std::string browser_folder() {
  if (tree_path().empty()) tree_path() = root_path(GET_DR()[0]);
  return tree_path();
}

// A typed name as a DOS path: a name with a drive, or from the root, as
// it is; any other in the browser's folder.
std::string in_browser_folder(const std::string& name) {
  if (dos::is_dos_drive_path(name) || name.starts_with("\\")) return dos::full_path(name);
  return dos::full_path(browser_folder() + name);
}

// The name of the file to edit, typed; "" when none was.
std::string ask_file_to_edit() {
  HostEntry entry;
  std::string name = host_field(entry);
  const std::vector<std::string> lines = {"Enter file name to edit/create: ", " "};
  BOXER(lines, {}, {}, false);
  BoxText at = box_text_at(lines);
  GETLIST.clear();
  CMD_GET(at.row + 1, at.col, name, "STEMP", "@S32", {},
          [&] { return host_field_fits(name, "name"); });
  if (!read_entry(107).accepted) return {};
  std::string typed = entry.host(ALLTRIM(name));
  return typed.empty() ? typed : in_browser_folder(typed);
}

MemoLeave ask_save() {
  message("Save changes? (Y/N/Esc)", 108);
  if (answered_yes()) return MemoLeave::kSave;
  if (LASTKEY() == 'N' || LASTKEY() == 'n') return MemoLeave::kDrop;
  return MemoLeave::kStay;
}

// The built-in editor on a file: it starts in insert mode, as editors on
// Linux do, and gives the mode back as it was.
void edit_in_editor(const std::string& file) {
  // The editor holds the whole text in memory: a file beyond the limit is
  // refused before any of it is read.
  int64_t limit = dos::edit_limit();
  if (dos::file_size(file) > limit) {
    std::string why = "The limit is " + size_words(limit) + ".";
    // The box takes its width from its first line.
    message(
        {PADR("File is too large to edit!", std::max<int>(26, static_cast<int>(why.size()))), why},
        0);
    return;
  }
  std::string bytes = MEMOREAD(file);
  // A file that is missing starts empty; one that exists but cannot be read
  // (a folder, no permission) is not opened, or saving would replace it.
  if (FERROR() != 0 && FERROR() != 2 && FERROR() != 3) {
    message({"Unable to open file!", FERROR_TEXT()}, 0);
    return;
  }
  // One copy of a large file in memory: the bytes become the editor's text
  // as they are, and the save writes it line by line.
  TextFile text = text_file(std::move(bytes), FERROR() != 0);
  MemoOptions options;
  options.status_row = 3;
  options.name = shown_path(file, 40);
  options.on_leave = ask_save;
  bool old_insert = SET(Set::INSERT, true);
  for (;;) {
    bool save;
    SETCURSOR(SC_INSERT);
    {
      FormKeys keys(K_CTRL_W);
      HelpContext help_context(108);
      save = MEMOEDIT(text.text, 4, 0, 24, 79, true, nullptr, 80, 10, options);
    }
    SETCURSOR(SC_NONE);
    if (!save) break;
    auto pieces = [&](const std::function<void(std::string_view)>& put) {
      write_text_file(text, put);
    };
    if (MEMOWRIT(file, pieces)) break;
    // A full disk or a read-only file: the text goes back into the editor
    // rather than being lost; Esc there gives it up.
    message({"Unable to save file!", FERROR_TEXT()}, 0);
  }
  SET(Set::INSERT, old_insert);
}

}  // namespace

void edit_file(const std::string& selected) {
  std::string file = selected.empty() ? ask_file_to_edit() : selected;
  if (file.empty()) return;
  if (!EMPTY(G.TXTED)) {
    run_on(G.TXTED, file);
    return;
  }
  edit_in_editor(file);
}

void copy_or_move(const std::string& file, bool move) {
  if (!have_file(file)) return;
  std::string verb = move ? "move" : "copy";
  // The fields show the picked names in CP437 (what CP437 lacks as a
  // stand-in); left as shown, they keep their exact host bytes.
  HostEntry entry;
  std::string path = host_field(entry, folder_of(file));
  std::string name = host_field(entry, name_of(file));
  const std::vector<std::string> lines = {"Enter path name to " + verb + " to: ", " ",
                                          "Enter file name to " + verb + " to: ", " "};
  BOXER(lines, {}, {}, false);
  BoxText at = box_text_at(lines);
  GETLIST.clear();
  CMD_GET(at.row + 1, at.col, path, "STEMP", "@S28", {},
          [&] { return host_field_fits(path, "path") && copy_path_ok(entry.host(ALLTRIM(path))); });
  // Host names are longer than DOS's 8.3: the name scrolls in its 13 columns.
  CMD_GET(at.row + 3, at.col, name, "STEMP2", "@K@S13", {},
          [&] { return !EMPTY(name) && host_field_fits(name, "name"); });
  FT_PUTKEY(K_END);  // the cursor starts behind the proposed path
  if (!read_entry(109).accepted) return;

  std::string target = entry.host(ALLTRIM(path));
  if (target.empty() || target.back() != '\\') target += '\\';
  target += entry.host(ALLTRIM(name));
  if (target == file || dos::same_file(file, target)) {
    message("You cannot copy or move a file to itself!", 0);
    return;
  }
  if (FILE(target)) {
    message(
        {"File " + shown_path(target, 45) + " already exists!", "Do you wish to overwrite? Y/N"},
        0);
    if (!answered_yes()) return;
  }
  // A copy that fails (a full disk, a folder that cannot be written) is
  // told and the run goes on; the source stays, and so does a former target.
  if (!FILECOPY(file, target)) {
    std::string why = FERROR_TEXT();
    message({PADR("Unable to " + verb + " file!", static_cast<int>(why.size())), why}, 0);
    return;
  }
  if (move) FERASE(file);
}

void print_file(const std::string& file) {
  if (!have_file(file)) return;
  if (!ISPRINTER()) {
    message("Printer is not responding!", 110);
    return;
  }
  BOXER("Printing file " + RIGHT(utf8_to_cp437(file), 20), {}, {}, false);
  CMD_COPYFILE(file, "PRN");
}

void new_directory() {
  // The browser reads it as its first key and opens its new-folder entry.
  FT_PUTKEY(K_ALT_N);
}

}  // namespace bx::shell
