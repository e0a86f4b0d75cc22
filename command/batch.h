#pragma once
// The batch interpreter: runs DOS batch files (CR LF or LF lines) on Linux,
// as COMMAND did on DOS, and is the DOS prompt. It knows the batch language
// of MS-DOS 6 (ECHO, labels and GOTO, IF, FOR, SET, SHIFT, CALL, PAUSE, REM,
// %0 to %9, %% and %NAME%), the internal commands of the prompt
// ((command/internal.h)), drive lines, CD, CLS, COMMAND, LH and EXIT, and
// carries out "|", "<", ">" and ">>" itself, DOS devices included. Every
// other command is looked up and run as a program (dos/command_line.h), a
// real DOS program in the DOS engine
// ((command/dos_program.h)); a batch file named
// without CALL takes over for good, as on DOS. A batch file is read a line
// at a time from where the last line ended, so a program may rewrite the
// file that started it (Braxolin rewrites MENU.BAT while it runs from it).
// Ctrl-C or Ctrl-Break while a batch file runs (at PAUSE, or in a program,
// asked once the program has ended) asks "Terminate batch job (Y/N)?".
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/batch_line.h"
#include "platform/console.h"
#include "platform/terminal.h"

namespace bx::dos {

struct CommandIo;
class BatchFile;

struct BatchOptions {
  Console console = plain_console();
  // This program's own file. A command that finds it under the name MENU
  // runs C:\MENU.BAT here instead of in a new interpreter, so that the
  // chain of runs does not pile up a waiting process for every launch.
  std::string self_exe = "/proc/self/exe";
  // The interpreter that runs the menu chain, as the resident COMMAND of
  // DOS: EXIT in a batch file does nothing, so the chain always comes back.
  // A secondary interpreter (COMMAND, the prompt) ends on EXIT.
  bool resident = false;
  // The caller's own terminal, handed over while commands run (the menu
  // runs them while it stays loaded): DOS programs draw a full screen on it.
  Terminal* screen = nullptr;
};

class BatchInterpreter {
 public:
  explicit BatchInterpreter(BatchOptions options = {});
  ~BatchInterpreter();

  // Runs a batch file (host path). words[0] is %0, the name it was called
  // by; the others are its arguments as a command line holds them (quoted
  // where needed, see quote_arg). Returns the status of the last program.
  int run_batch(const std::string& host_path, std::vector<std::string> words);
  // Runs C:\MENU.BAT with the arguments, as typing MENU did; without it,
  // says how to make it. A batch job ended with Ctrl-C starts C:\MENU.BAT
  // again, so that the chain comes back to the menu and never to the
  // shell it was started from.
  int run_menu(const std::vector<std::string>& args);
  // Runs one command line as typed at the prompt (no % substitution).
  int run_line(std::string_view line);
  // Runs a command line as a program executor does: the first word is looked
  // up and run as a program or (returning here) a batch file, the others are
  // its arguments; internal commands, pipes and redirections are not
  // recognised. nullopt when the command is not found; -1 when it could not
  // be started (a message says why).
  std::optional<int> run_command(std::string_view cmdline);
  // The prompt: reads command lines from the console's input (edited with
  // history on a terminal) until EXIT or its end.
  int interactive();

  bool echo() const { return echo_; }
  int errorlevel() const { return errorlevel_; }

 private:
  struct Io {
    int in = 0;
    int out = 1;
  };
  struct Frame {
    explicit Frame(const std::string& path, std::vector<std::string> w);
    std::unique_ptr<BatchFile> file;
    std::vector<std::string> words;
    off_t offset = 0;
    bool at_end = false;
    bool in_for = false;  // FOR runs here: each batch file has its own
    uint64_t seen = 0;    // changes_ when the file was last read
  };
  struct Chain {
    std::string path;
    std::vector<std::string> words;
  };

  void run_frame(Frame& frame, Io io);
  std::optional<std::string> next_line(Frame& frame, Io io);
  void execute(std::string_view line, Io io, bool call);
  void run_segment(std::string_view text, Io msg, Io io, bool call, bool may_chain);
  bool run_internal(std::string_view text, const CommandWord& cw, Io msg, Io io, bool may_chain);
  void run_external(std::string_view line, Io msg, Io io, bool may_chain);
  void run_pipeline(const std::vector<Segment>& segs, Io io);
  int start_found(const std::string& name, const std::string& path,
                  const std::vector<std::string>& args, std::string_view tail, Io msg, Io io);
  bool is_menu_link(const std::string& path) const;
  bool is_comspec(std::string_view word) const;
  std::string prompt() const;
  void say(Io io, std::string_view text) const;
  std::string_view eol(Io io) const;
  CommandIo command_io(Io msg, Io io) const;
  // Something may have changed files (a program ran, a command wrote, the
  // user had the keyboard): batch files are looked at again before their
  // next line.
  void touch() { ++changes_; }
  // Ctrl-C or Ctrl-Break was pressed: asks whether to end the batch job;
  // true when it ends. show_key: the key came raw and has not been shown.
  bool ask_terminate(bool show_key);
  void check_break();

  // The batch language (batch_flow.cpp).
  void echo_command(std::string_view rest, Io io);
  void goto_label(std::string_view arg, Io msg);
  void if_command(std::string_view args, Io msg, Io io, bool may_chain);
  void for_command(std::string_view args, Io msg, Io io);
  void pause(Io io);
  // A secondary interpreter (batch_prompt.cpp).
  void secondary(std::string_view args, Io msg, Io io);

  BatchOptions opt_;
  Io base_;  // where commands read and write unless redirected
  bool echo_ = true;
  bool exit_ = false;
  bool terminated_ = false;  // Ctrl-C ended the batch job
  bool prompt_for_ = false;  // FOR runs at the prompt
  int errorlevel_ = 0;
  int depth_ = 0;
  uint64_t changes_ = 1;
  Frame* frame_ = nullptr;  // the batch file being run, if any
  std::optional<Chain> chain_;
  dev_t self_dev_ = 0;
  ino_t self_ino_ = 0;
  bool self_known_ = false;
};

}  // namespace bx::dos
