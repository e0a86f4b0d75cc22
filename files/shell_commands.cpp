#include "files/shell_commands.h"

#include <algorithm>

#include "core/dialogs.h"
#include "core/filelist.h"
#include "core/form_keys.h"
#include "core/shared.h"
#include "dos/command_line.h"
#include "dos/drives.h"
#include "dos/fileinfo.h"
#include "native/putkey.h"
#include "platform/cp437.h"
#include "platform/hostfile.h"
#include "runtime/files.h"
#include "runtime/forms.h"
#include "runtime/host_text.h"
#include "runtime/keyboard.h"
#include "runtime/memoedit.h"
#include "runtime/process.h"
#include "runtime/screen.h"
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

// A field's text padded to its usual width, or to its own length when
// that is longer, so that no host name is cut.
std::string padded(const std::string& text, int width) {
  return PADR(text, std::max(width, static_cast<int>(text.size())));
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
    if (FT_DFSETUP(file, 4, 0, 24, 79, 1, 15, 14, "Qq", false, 1, 128, 4096) != 0) {
      message("Unable to open file!", 0);
      return;
    }
    FT_DISPFIL();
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

void edit_file(const std::string& selected) {
  std::string file = selected;
  if (file.empty()) {
    std::string name = SPACE(128);
    const std::vector<std::string> lines = {"Enter file name to edit/create: ", " "};
    BOXER(lines, {}, {}, false);
    BoxText at = box_text_at(lines);
    GETLIST.clear();
    CMD_GET(at.row + 1, at.col, name, "STEMP", "@S32");
    read_entry(107);
    // A bare name is a file in the current directory.
    if (!EMPTY(name)) file = dos::full_path(typed_host_name(ALLTRIM(name)));
  }
  if (file.empty()) return;
  if (!EMPTY(G.TXTED)) {
    run_on(G.TXTED, file);
    return;
  }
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
    message("Unable to open file!", 0);
    return;
  }
  // One copy of a large file in memory: the bytes become the editor's text,
  // and the save writes it line by line.
  const bool new_file = FERROR() != 0;
  HostText host = take_text_from_host(std::move(bytes), new_file);
  MemoText text = MemoText::parse(std::move(host.text));
  for (;;) {
    {
      FormKeys keys(K_CTRL_W);
      HelpContext help_context(108);
      MEMOEDIT(text, 4, 0, 24, 79, true, nullptr, 80, 10);
    }
    if (LASTKEY() == K_ESC) {
      message("Changes discarded!", 0);
      break;
    }
    auto pieces = [&](const std::function<void(std::string_view)>& put) {
      HostEncoder to_host(host);
      text.write([&](std::string_view piece) { put(to_host.add(piece)); });
    };
    if (MEMOWRIT(file, pieces)) break;
    // A full disk or a read-only file: the text goes back into the editor
    // rather than being lost; Esc there gives it up.
    message("Unable to save file!", 0);
  }
}

void copy_or_move(const std::string& file, bool move) {
  if (!have_file(file)) return;
  std::string verb = move ? "move" : "copy";
  // The fields show the picked names in CP437; left as shown, they keep
  // their exact host bytes.
  std::string path = padded(utf8_to_cp437(folder_of(file)), 128);
  std::string name = padded(utf8_to_cp437(name_of(file)), 128);
  const std::vector<std::string> lines = {"Enter path name to " + verb + " to: ", " ",
                                          "Enter file name to " + verb + " to: ", " "};
  BOXER(lines, {}, {}, false);
  BoxText at = box_text_at(lines);
  GETLIST.clear();
  CMD_GET(at.row + 1, at.col, path, "STEMP", "@S28", {},
          [&] { return copy_path_ok(typed_host_name(ALLTRIM(path), folder_of(file))); });
  // Host names are longer than DOS's 8.3: the name scrolls in its 13 columns.
  CMD_GET(at.row + 3, at.col, name, "STEMP2", "@K@S13", {}, [&] { return !EMPTY(name); });
  FT_PUTKEY(K_END);  // the cursor starts behind the proposed path
  if (!read_entry(109).accepted) return;

  std::string target = typed_host_name(ALLTRIM(path), folder_of(file));
  if (target.empty() || target.back() != '\\') target += '\\';
  target += typed_host_name(ALLTRIM(name), name_of(file));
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
    message({"Unable to " + verb + " file!", dos_error_text(FERROR())}, 0);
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
