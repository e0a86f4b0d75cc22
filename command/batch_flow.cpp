// The batch language and the interpreter's own commands: ECHO, CD, CLS,
// PAUSE, REM, SHIFT, GOTO, IF, FOR, COMMAND and EXIT, then the internal
// commands of the prompt.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "command/batch.h"
#include "command/batch_cond.h"
#include "command/batch_reader.h"
#include "command/internal.h"
#include "dos/command_line.h"
#include "dos/devices.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "platform/ascii_case.h"

namespace bx::dos {
namespace {

// IF EXIST: a file, or any file a pattern matches; "DIR\NUL" stands for a
// folder, as DOS batch files test for one; any other device exists.
bool exists(const std::string& name) {
  std::string u = ascii_upper(name);
  bool nul_in_folder = u.size() > 3 && u.compare(u.size() - 3, 3, "NUL") == 0 &&
                       (u[u.size() - 4] == '\\' || u[u.size() - 4] == ':');
  if (nul_in_folder) {
    std::string folder = name.substr(0, name.size() - 3);
    if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':')
      folder.pop_back();
    return folder.empty() || is_folder(folder);
  }
  if (dos_device(name)) return true;
  return file_exists(name);
}

bool has_wildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

// The text after the separators that may follow a command's name
// ("CD=SUB", "CD;\", "CD,..").
std::string_view after_separators(std::string_view s) {
  while (!s.empty() && is_separator(s.front())) s.remove_prefix(1);
  return s;
}

}  // namespace

bool BatchInterpreter::run_internal(std::string_view text, const CommandWord& cw, Io msg, Io io,
                                    bool may_chain) {
  if (is_drive_line(text)) {
    if (!set_current_drive(text[0])) say(msg, "Invalid drive\n");
    return true;
  }
  std::string_view w = cw.word;
  if (w == "ECHO") {
    echo_command(cw.rest, io);
  } else if (w == "CD" || w == "CHDIR") {
    std::vector<std::string> words = split_args(trim(after_separators(cw.rest)));
    std::string dir = words.empty() ? std::string() : words[0];
    if (dir.empty() || is_drive_line(dir)) {
      char drive = dir.empty()
                       ? current_drive()
                       : static_cast<char>(std::toupper(static_cast<unsigned char>(dir[0])));
      if (!drive_mapped(drive))
        say(msg, "Invalid drive\n");
      else
        say(io, std::string(1, drive) + ":\\" + current_dir(drive) + std::string(eol(io)));
    } else if (change_dir(dir) != 0) {
      say(msg, "Invalid directory\n");
    }
  } else if (w == "CLS") {
    if (opt_.console.clear) opt_.console.clear(io.out);
  } else if (w == "PAUSE") {
    pause(io);
  } else if (w == "REM") {
  } else if (w == "SHIFT") {
    if (frame_ && !frame_->words.empty()) frame_->words.erase(frame_->words.begin());
  } else if (w == "GOTO") {
    goto_label(cw.rest, msg);
  } else if (w == "IF") {
    if_command(cw.rest, msg, io, may_chain);
  } else if (w == "FOR") {
    for_command(cw.rest, msg, io);
  } else if (w == "COMMAND") {
    secondary(cw.rest, msg, io);
  } else if (w == "EXIT") {
    if (!opt_.resident) exit_ = true;
  } else if (const InternalCommand* cmd = find_internal(w)) {
    run_internal_command(*cmd, command_io(msg, io), cw.rest);
    if (!cmd->changes_nothing) touch();
  } else {
    return false;
  }
  return true;
}

void BatchInterpreter::echo_command(std::string_view rest, Io io) {
  // The character after ECHO is not part of the text: a blank, a separator,
  // or one of ".:/[]+" that make ECHO. print an empty line.
  bool punct = !rest.empty() && !is_separator(rest.front());
  std::string_view text = rest.empty() ? rest : rest.substr(1);
  std::string arg = ascii_upper(trim(text));
  if (!punct && arg.empty()) {
    say(io, std::string(echo_ ? "ECHO is on" : "ECHO is off") + std::string(eol(io)));
  } else if (!punct && arg == "OFF") {
    echo_ = false;
  } else if (!punct && arg == "ON") {
    echo_ = true;
  } else {
    say(io, std::string(text) + std::string(eol(io)));
  }
}

void BatchInterpreter::pause(Io io) {
  say(io, "Press any key to continue . . .");
  CommandIo cio = command_io(io, io);
  int key = cio.key();
  touch();
  // Ctrl-C (a key here, the terminal being raw) asks as DOS did.
  if (key == 3 && !cio.in_redirected) {
    if (frame_) {
      if (ask_terminate(true)) terminated_ = true;
    } else {
      say(io, "^C" + std::string(eol(io)));
    }
    return;
  }
  say(io, eol(io));
}

void BatchInterpreter::goto_label(std::string_view arg, Io msg) {
  if (!frame_) return;  // GOTO at the prompt does nothing, as on DOS
  std::string label = goto_target(arg);
  std::optional<size_t> at;
  bool missing = false;
  if (!label.empty()) {
    at = frame_->file->label(label, frame_->seen != changes_, &missing);
    frame_->seen = changes_;
  }
  if (missing) {
    say(msg, "Batch file missing\n");
    frame_->at_end = true;
  } else if (!at) {
    // DOS ends the batch file that names a missing label.
    say(msg, "Label not found\n");
    frame_->at_end = true;
  } else {
    frame_->offset = static_cast<off_t>(*at);
    frame_->at_end = false;
  }
}

void BatchInterpreter::if_command(std::string_view args, Io msg, Io io, bool may_chain) {
  auto line = parse_if(args);
  if (!line) {
    say(msg, "Syntax error\n");
    return;
  }
  bool holds = false;
  switch (line->kind) {
    case IfLine::Kind::kErrorlevel:
      // DOS compares the low byte of the status with the level.
      holds = (errorlevel_ & 0xFF) >= line->level;
      break;
    case IfLine::Kind::kExist:
      holds = exists(line->left);
      break;
    case IfLine::Kind::kEqual:
      holds = line->equal;
      break;
  }
  if (holds != line->negate) run_segment(line->command, msg, io, false, may_chain);
}

void BatchInterpreter::for_command(std::string_view args, Io msg, Io io) {
  bool& in_for = frame_ ? frame_->in_for : prompt_for_;
  if (in_for) {
    say(msg, "FOR cannot be nested\n");
    return;
  }
  auto line = parse_for(args);
  if (!line) {
    say(msg, "Syntax error\n");
    return;
  }
  // A pattern gives the names of the files it matches, each behind the
  // pattern's own folder ("SUB\*.DAT" gives "SUB\A.DAT"), as DOS gave them.
  std::vector<std::string> items;
  for (const auto& item : line->items) {
    if (!has_wildcards(item)) {
      items.push_back(item);
      continue;
    }
    std::string dir = pattern_dir(item);
    std::vector<std::string> names = file_names(item);
    std::sort(names.begin(), names.end());
    for (auto& name : names) items.push_back(dir + name);
  }
  in_for = true;
  Frame* frame = frame_;
  for (const auto& item : items) {
    std::string command = substitute_for(line->command, line->var, item);
    if (echo_) say(io, "\n" + prompt() + command + "\n");
    // Each item's command is a line of its own: its redirections are opened
    // anew; a GOTO moves the batch file on while the items go on (the last
    // one wins); a batch file named without CALL takes over for good.
    execute(command, io, false);
    if (exit_ || chain_ || terminated_ || (frame && frame->at_end)) break;
    check_break();
    if (terminated_) break;
  }
  if (frame_ == frame) in_for = false;
  if (echo_ && frame_) say(io, "\n");
}

}  // namespace bx::dos
