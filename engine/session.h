#pragma once
// One run of a DOS program: the machine (memory, CPU, screen, keyboard, the
// ROM with our entry points), the DOS kernel around it (memory blocks,
// files, processes) and the loop that runs the CPU in slices between which
// keys arrive, the clock ticks and the screen is drawn. Its services are
// spread over the files named after them (bios_*.cpp, int21_*.cpp, exec.cpp,
// rom.cpp, ports.cpp); engine.h is how the rest of the system uses it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/dir_search.h"
#include "engine/dos_names.h"
#include "engine/handles.h"
#include "engine/keyboard.h"
#include "engine/machine.h"
#include "engine/mcb.h"
#include "engine/memory.h"
#include "engine/video.h"
#include "engine/view.h"

namespace bx::engine {

struct RunSetup {
  std::string host_path;  // the program file
  std::string dos_path;   // its full DOS path (C:\TOOLS\X.COM)
  std::string name;       // the name it was called by, for messages
  std::string tail;       // command tail, CP437
  int in = 0;             // standard input and output of the program
  int out = 1;
  bool in_console = true;  // not redirected
  bool out_console = true;
  int console_out = 1;  // the console's own output
  Terminal* terminal = nullptr;
  Terminal* lent = nullptr;
  std::string command_host;  // the command interpreter for COMMAND.COM
};

struct Outcome {
  enum Kind { kEnded, kRefused, kFailed } kind = kEnded;
  int status = 0;         // the errorlevel
  int signal = 0;         // a signal ended the run
  bool by_break = false;  // Ctrl-C or Ctrl-Break ended it
  std::string why;        // kRefused, kFailed
  bool dosbox = false;    // kRefused: DOSBox can run it
  // What the program asked for and did not get (expanded or extended
  // memory, a DPMI host), for a word after a failed run.
  std::string wanted;
};

class Session final : public Machine::Hooks {
 public:
  explicit Session(const RunSetup& setup);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Outcome run();

  void interrupt(uint8_t n) override;
  uint32_t port_in(uint16_t port, int bytes) override;
  void port_out(uint16_t port, uint32_t value, int bytes) override;

 private:
  // --- the run loop (session.cpp)
  void slice();
  void pump_keys(int timeout_ms);
  void deliver_key(int pc);
  void tick();
  void refresh_screen(bool force);
  void screen_addressed();
  void refuse(const std::string& why, bool dosbox);
  void end_run(int status);
  int64_t now_ms();

  // --- ROM, vectors, BIOS data and DOS data (rom.cpp)
  void build_machine();
  void build_root_process();

  // --- BIOS (bios_video.cpp, bios_keyboard.cpp, bios_misc.cpp)
  void int10();
  void int16();
  void int09();
  void int1a();
  void int15();
  void int2f();
  void int33();
  void int17();
  void int_misc(uint8_t n);
  bool take_key(uint16_t* code, bool wait);
  void crash(const std::string& what);
  void print(std::string_view data);

  // --- DOS (int21*.cpp)
  void int21();
  void int21_misc();
  void int21_console();
  void int21_files();
  void int21_find();
  // A search's matches: its id, or 0 with the DOS error in *error.
  uint32_t start_search(const std::string& pattern, uint8_t attr, int* error);
  const DirMatch* next_match(uint32_t id);
  void int21_fcb();
  void int21_memory();
  void int21_ioctl();
  void fail(int code);  // CF set, AX = code, remembered for 59h
  void ok() { cpu_.set_carry(false); }
  bool check_break();
  // Console device I/O.
  void con_write(std::string_view cp437);
  std::optional<uint8_t> con_read_char(bool wait);
  // One character of standard input (the keyboard or a redirection); 1Ah
  // at the end of a redirected input.
  std::optional<uint8_t> stdin_char(bool wait, bool* console = nullptr);
  // Edits a line on the console with echo until Enter; false while it
  // waits for keys (the call runs again).
  bool con_line(size_t max, std::string* line);
  // Handles.
  int sft_of(uint16_t handle);
  int new_handle(int sft);
  uint32_t jft_address(uint16_t psp);
  uint16_t jft_size(uint16_t psp);
  int read_handle(uint16_t handle, uint32_t buf, uint16_t count, uint16_t* done);
  int write_handle(uint16_t handle, uint32_t buf, uint16_t count, uint16_t* done);
  int write_bytes(uint16_t handle, std::string_view data, uint16_t* done);
  int open_path(const std::string& dospath, uint8_t mode, bool create, bool truncate,
                bool must_be_new, uint16_t* handle);
  // The host path of a path a program gave; full: its absolute DOS form
  // (UTF-8, as the drive map holds it). 0 or the DOS code.
  int host_of(std::string_view path, std::string* host, std::string* full = nullptr,
              bool wildcards = false);
  // A full path as a program sees it: CP437, upper case.
  static std::string program_view(const std::string& full);
  std::string dos_string(uint16_t seg, uint16_t off, size_t max = 128);

  // --- processes (exec.cpp)
  int exec(const std::string& path, uint16_t param_seg, uint16_t param_off, bool run);
  int load_overlay(const std::string& path, uint16_t load_seg, uint16_t reloc);
  int load_program(const std::string& host, const std::string& dospath, const std::string& tail,
                   uint16_t env_src, uint16_t parent, uint16_t* psp, uint16_t regs[6]);
  int exec_host(const std::string& host, const std::vector<std::string>& argv);
  // Makes a loaded program (regs from load_program) the one that runs.
  void start_process(uint16_t psp, const uint16_t regs[6]);
  void terminate(uint8_t code, uint8_t type);
  uint16_t make_environment(uint16_t src_env, const std::string& dospath, uint16_t owner);

  // --- the machine
  RunSetup setup_;
  Memory mem_;
  Machine cpu_;
  Video video_;
  Keyboard keys_;
  ConsoleView view_;
  MemoryBlocks blocks_;
  FileTable files_;

  // --- DOS state
  struct Frame {  // a parent waiting for its child (EXEC)
    uint16_t psp, ax, bx, cx, dx, si, di, bp, sp, ss, ds, es, cs, ip, flags;
    uint32_t dta;
  };
  std::vector<Frame> parents_;
  uint16_t root_psp_ = 0;
  uint16_t psp_ = 0;
  uint32_t dta_ = 0;          // seg << 16 | off
  uint16_t return_code_ = 0;  // of the last child: type << 8 | code
  bool break_check_ = false;
  bool verify_ = false;
  uint16_t last_error_ = 0;
  uint8_t pending_scan_ = 0;  // second half of an extended key read as a character
  // A line being typed for INT 21h 0Ah or a read from CON: it survives the
  // waits for its keys. con_rest_: a line read from CON, not yet handed out.
  bool line_active_ = false;
  std::string line_;
  std::string con_rest_;
  bool break_pending_ = false;
  struct Search {
    std::vector<DirMatch> entries;
    size_t next = 0;
  };
  std::map<uint32_t, Search> searches_;
  uint32_t next_search_ = 1;
  struct FcbFile {
    int fd = -1;
    std::string host;
  };
  std::map<uint16_t, FcbFile> fcb_files_;
  uint16_t next_fcb_ = 1;
  int64_t clock_offset_ms_ = 0;  // DOS date and time set by a program

  // --- the run
  bool ended_ = false;
  Outcome outcome_;
  bool waiting_key_ = false;
  int idle_polls_ = 0;
  bool addressed_ = false;
  int64_t addressed_at_ = 0;
  int64_t last_present_ = 0;
  CursorState shown_cursor_{};
  bool line_text_ = false;  // console text written since the last snapshot
  CellGrid line_cells_{};
  CursorState line_cursor_{};
  int64_t start_steady_ = 0;
  int64_t start_local_ = 0;
  int64_t ticks_done_ = 0;  // timer ticks given as interrupts
  int64_t ctrl_c_at_ = -1;  // a Ctrl-C waiting unread in the buffer since
  uint64_t ctrl_c_instructions_ = 0;
  int pending_irq_key_ = -1;  // key for a program's own keyboard handler
  uint8_t port60_ = 0;
  uint8_t port61_ = 0;
  uint8_t crtc_index_ = 0;
  uint8_t cmos_index_ = 0;
  uint8_t retrace_ = 0;
  uint8_t pic_mask_ = 0;
  uint16_t pit_count_ = 0;
  int64_t delay_until_ = -1;  // INT 15h AH=86h: the program waits until then
  std::string printer_;       // printed text, sent when the run ends
  bool asked_ems_ = false;
  bool asked_xms_ = false;
  bool asked_dpmi_ = false;
};

}  // namespace bx::engine
