#pragma once
// The internal commands of the DOS prompt that need nothing of the batch
// interpreter's state: DIR, TYPE, COPY, DEL/ERASE, REN/RENAME, MD/MKDIR,
// RD/RMDIR, SET, PATH, PROMPT, VER, VOL, DATE, TIME, BREAK, VERIFY, CHCP,
// CTTY and TRUENAME. Each works on DOS paths over the drive map and writes
// DOS text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/fileinfo.h"

namespace bx::dos {

// Where an internal command reads and writes.
struct CommandIo {
  int in = 0;
  int out = 1;
  int msg = 1;        // the console, for messages
  bool crlf = false;  // the output is redirected: DOS line ends
  bool in_redirected = false;
  // The fd of a console that shows UTF-8 (a terminal): CP437 text written
  // to it is converted; -1 when there is none.
  int utf8_out = -1;
  // The rows of the console, for paging (null: 25).
  std::function<int()> rows;
  // One key from the console (PAUSE, DIR /P, the question of DEL *.*).
  std::function<int()> read_key;

  void put(std::string_view text) const;
  void line(std::string_view text = {}) const;  // the text and a line end
  void message(std::string_view text) const;    // a line on the console
  // One key: from standard input when a redirection gave the command one,
  // else from the console.
  int key() const;
};

struct InternalCommand {
  std::string_view name;
  void (*run)(const CommandIo& io, std::string_view args);
  // The words it needs: with fewer it says "Required parameter missing".
  int needs = 0;
  // It reads no key and changes no file (a batch file it runs from need not
  // be looked at again).
  bool changes_nothing = false;
};
// The command of that name (upper case), or nullptr.
const InternalCommand* find_internal(std::string_view name);
// Runs the command with its arguments, when they are enough.
void run_internal_command(const InternalCommand& cmd, const CommandIo& io, std::string_view args);

void cmd_dir(const CommandIo& io, std::string_view args);
void cmd_type(const CommandIo& io, std::string_view args);
void cmd_copy(const CommandIo& io, std::string_view args);
void cmd_del(const CommandIo& io, std::string_view args);
void cmd_ren(const CommandIo& io, std::string_view args);
void cmd_md(const CommandIo& io, std::string_view args);
void cmd_rd(const CommandIo& io, std::string_view args);
void cmd_set(const CommandIo& io, std::string_view args);
void cmd_path(const CommandIo& io, std::string_view args);
void cmd_prompt(const CommandIo& io, std::string_view args);
void cmd_ver(const CommandIo& io, std::string_view args);
void cmd_vol(const CommandIo& io, std::string_view args);
void cmd_date(const CommandIo& io, std::string_view args);
void cmd_time(const CommandIo& io, std::string_view args);
void cmd_break(const CommandIo& io, std::string_view args);
void cmd_verify(const CommandIo& io, std::string_view args);
void cmd_chcp(const CommandIo& io, std::string_view args);
void cmd_ctty(const CommandIo& io, std::string_view args);
void cmd_truename(const CommandIo& io, std::string_view args);

// The two lines that name a drive's volume (no label, and a serial number
// made from the drive's folder), each handed to line; DIR and VOL show them.
void volume_lines(const std::function<void(std::string_view)>& line, char drive);

// The prompt as PROMPT's codes describe it ($P$G when PROMPT is not set).
std::string render_prompt();

// Words of a command's arguments split at the DOS separators (blank, tab,
// ",", ";", "="), with switches ("/W") taken out into *switches in upper
// case, letters only.
std::string split_switches(std::string_view args, std::vector<std::string>* words);

// The part of a DOS path up to its last "\\" (or its "X:"), to put before
// a name found by a pattern; "" when there is none.
std::string pattern_dir(std::string_view pattern);
// A byte count with thousands separators ("1,234,567").
std::string grouped(long long n);

}  // namespace bx::dos
