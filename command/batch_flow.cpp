// The batch language and the interpreter's own commands: ECHO, CD, CLS,
// PAUSE, REM, SHIFT, GOTO, IF, FOR, COMMAND and EXIT, then the internal
// commands of the prompt.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "command/batch.h"
#include "command/batch_cond.h"
#include "command/batch_reader.h"
#include "command/internal.h"
#include "dos/command_line.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "platform/ascii_case.h"

namespace bx::dos {
namespace {

std::string read_host_file(const std::string& path) {
  std::string data;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return data;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
  close(fd);
  return data;
}

// IF EXIST: a file, or any file a pattern matches; "DIR\NUL" stands for a
// folder, as DOS batch files test for one.
bool exists(const std::string& name) {
  std::string u = ascii_upper(name);
  bool device = u.size() >= 3 && u.compare(u.size() - 3, 3, "NUL") == 0 &&
                (u.size() == 3 || u[u.size() - 4] == '\\' || u[u.size() - 4] == ':');
  if (!device) return file_exists(name);
  std::string folder = name.substr(0, name.size() - 3);
  if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':')
    folder.pop_back();
  return folder.empty() || is_folder(folder);
}

bool has_wildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

bool BatchInterpreter::run_internal(std::string_view text, Io msg, Io io, bool may_chain) {
  if (is_drive_line(text)) {
    if (!set_current_drive(text[0])) say(msg, "Invalid drive\n");
    return true;
  }
  CommandWord cw = command_word(text);
  const std::string& w = cw.word;
  if (w == "ECHO") {
    echo_command(cw.rest, io);
  } else if (w == "CD" || w == "CHDIR") {
    std::vector<std::string> words = split_args(trim(cw.rest));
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
  } else if (InternalCommand cmd = find_internal(w)) {
    cmd(command_io(msg, io), cw.rest);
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
  command_io(io, io).key();
  say(io, eol(io));
}

void BatchInterpreter::goto_label(std::string_view arg, Io msg) {
  if (!frame_) return;  // GOTO at the prompt does nothing, as on DOS
  std::string label = goto_target(arg);
  std::optional<size_t> at;
  if (!label.empty()) at = find_label(read_host_file(frame_->path), label);
  if (!at) {
    // DOS ends the batch file that names a missing label.
    say(msg, "Label not found\n");
    frame_->at_end = true;
  } else {
    frame_->offset = static_cast<off_t>(*at);
    frame_->at_end = false;
  }
  jumped_ = true;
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
      holds = errorlevel_ >= std::atoi(line->left.c_str());
      break;
    case IfLine::Kind::kExist:
      holds = exists(line->left);
      break;
    case IfLine::Kind::kEqual:
      holds = line->left == line->right;
      break;
  }
  if (holds != line->negate) run_segment(line->command, msg, io, false, may_chain);
}

void BatchInterpreter::for_command(std::string_view args, Io msg, Io io) {
  if (in_for_) {
    say(msg, "FOR cannot be nested\n");
    return;
  }
  auto line = parse_for(args);
  if (!line) {
    say(msg, "Syntax error\n");
    return;
  }
  // The names a pattern matches, without its folder, as DOS gives them.
  std::vector<std::string> items;
  for (const auto& item : line->items) {
    if (!has_wildcards(item)) {
      items.push_back(item);
      continue;
    }
    for (const auto& it : list_dir(item, ""))
      if (it.attr.find('D') == std::string::npos) items.push_back(it.name);
  }
  in_for_ = true;
  jumped_ = false;
  for (const auto& item : items) {
    run_segment(substitute_for(line->command, line->var, item), msg, io, true, false);
    if (exit_ || jumped_) break;
  }
  in_for_ = false;
}

}  // namespace bx::dos
