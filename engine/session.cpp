#include "engine/session.h"

#include <algorithm>
#include <chrono>

#include "dos/printer.h"
#include "engine/bios_data.h"
#include "engine/layout.h"
#include "platform/host_clock.h"

namespace bx::engine {
namespace {

// Instructions per slice: a few milliseconds, so that keys, the clock and
// the screen are seen to often, and a slice costs little to start.
constexpr uint64_t kSlice = 200000;
// Key checks that found nothing before the program is let to wait a little
// (a program polling the keyboard in a loop would take a whole core).
constexpr int kIdlePolls = 64;
constexpr int kIdleWaitMs = 10;
// A screen addressed by the program is shown once this has passed (or the
// program waits for a key): a program that draws and ends at once leaves
// only its lines on the terminal, without a flash of the full screen.
constexpr int64_t kFullScreenDelayMs = 100;
constexpr int64_t kFrameMs = 20;
// A second Ctrl-C while the first has waited unread this long (a second, or
// this many of the program's instructions) stops the program: it reads no
// keys, so nothing else could.
constexpr int64_t kRunawayMs = 1000;
constexpr uint64_t kRunawayInstructions = 5000000;
constexpr int64_t kMsPerDay = 86400000;

}  // namespace

Session::Session(const RunSetup& setup)
    : setup_(setup),
      cpu_(mem_, *this),
      video_(mem_),
      keys_(mem_),
      view_(setup.console_out, setup.terminal, setup.lent),
      blocks_(mem_, layout::kFirstMcb, layout::kMemoryEnd) {}

Session::~Session() = default;

int64_t Session::now_ms() {
  if (setup_.terminal != nullptr) return setup_.terminal->local_ms() + clock_offset_ms_;
  return start_local_ + (steady_ms() - start_steady_) + clock_offset_ms_;
}

Outcome Session::run() {
  start_steady_ = steady_ms();
  start_local_ = view_.local_ms();
  build_machine();
  tick();
  build_root_process();
  uint16_t psp = 0, regs[6];
  int e = load_program(setup_.host_path, setup_.dos_path, setup_.tail,
                       mem_.read16(lin(root_psp_, 0x2C)), root_psp_, &psp, regs);
  if (e != 0) {
    Outcome o;
    o.kind = Outcome::kFailed;
    o.why = e == 8    ? "not enough memory"
            : e == 11 ? "damaged program file"
            : e == 5  ? "access denied"
                      : "file not found";
    return o;
  }
  start_process(psp, regs);
  cpu_.set_flags(0x0202);
  while (!ended_) slice();
  if (!printer_.empty()) dos::print_data(printer_);
  if (asked_ems_)
    outcome_.wanted = "expanded memory (EMS)";
  else if (asked_dpmi_)
    outcome_.wanted = "a DPMI host (a DOS extender)";
  else if (asked_xms_)
    outcome_.wanted = "extended memory (XMS)";
  view_.finish(video_.cells(), video_.cursor_state(), addressed_);
  return outcome_;
}

void Session::slice() {
  pump_keys(0);
  if (ended_) return;
  tick();
  Machine::Stop stop = cpu_.run(kSlice);
  if (ended_) return;
  if (cpu_.protected_mode()) {
    refuse("it switches the processor to protected mode (a DOS extender)", true);
    return;
  }
  if (mem_.video_addressed() && !addressed_) screen_addressed();
  if (!addressed_ && line_text_) {
    line_cells_ = video_.cells();
    line_cursor_ = video_.cursor_state();
    line_text_ = false;
  }
  int64_t now = now_ms();
  if (addressed_ && !view_.full_screen() &&
      (waiting_key_ || stop == Machine::Stop::kHalt || now - addressed_at_ >= kFullScreenDelayMs))
    view_.enter_full_screen(video_.cells(), video_.cursor_state());
  refresh_screen(waiting_key_ || delay_until_ >= 0);
  if (delay_until_ >= 0) {
    // INT 15h AH=86h: the time passes, keys arrive meanwhile.
    for (int64_t left; !ended_ && (left = delay_until_ - now_ms()) > 0;)
      pump_keys(static_cast<int>(std::min<int64_t>(left, 1000)));
    delay_until_ = -1;
    return;
  }
  bool timer_hooked = !(cpu_.vector_is_ours(8) && cpu_.vector_is_ours(0x1C));
  if (waiting_key_) {
    // Until a key comes; a program with its own timer handler keeps its
    // ticks meanwhile.
    pump_keys(timer_hooked ? 55 : -1);
    waiting_key_ = false;
  } else if (stop == Machine::Stop::kHalt) {
    pump_keys(55);
  } else if (idle_polls_ >= kIdlePolls) {
    pump_keys(kIdleWaitMs);
    idle_polls_ = 0;
  } else {
    view_.flush();
  }
}

void Session::pump_keys(int timeout_ms) {
  for (;;) {
    ConsoleView::Key k = view_.key(timeout_ms);
    timeout_ms = 0;
    switch (k.kind) {
      case ConsoleView::Key::kKey:
        deliver_key(k.pc);
        if (ended_) return;
        continue;
      case ConsoleView::Key::kEnd:
        outcome_.signal = k.status > 128 ? k.status - 128 : 0;
        end_run(k.status);
        return;
      case ConsoleView::Key::kNoInput:
        if (waiting_key_) {
          con_write("\r\n" + setup_.name +
                    " waits for a key, but there is no keyboard (no terminal).\r\n");
          end_run(1);
        }
        return;
      case ConsoleView::Key::kNone:
        return;
    }
  }
}

void Session::deliver_key(int pc) {
  idle_polls_ = 0;
  if (pc == 0) return;
  auto code = static_cast<uint16_t>(pc);
  if (code == 0x2E03) {
    int64_t now = now_ms();
    uint64_t done = cpu_.instructions();
    if (keys_.contains(code) && ctrl_c_at_ >= 0 &&
        (now - ctrl_c_at_ >= kRunawayMs || done - ctrl_c_instructions_ >= kRunawayInstructions)) {
      con_write("^C\r\n");
      outcome_.by_break = true;
      end_run(0);
      return;
    }
    if (!keys_.contains(code)) {
      ctrl_c_at_ = now;
      ctrl_c_instructions_ = done;
    }
  }
  if (cpu_.vector_is_ours(9)) {
    keys_.push(code);
    // A terminal has no Ctrl-Break of its own: a program that catches
    // Ctrl-Break (INT 1Bh) hears of Ctrl-C there too.
    if (code == 0x2E03 && !cpu_.vector_is_ours(0x1B) && cpu_.interrupts_enabled()) cpu_.raise(0x1B);
    return;
  }
  // The program reads the keyboard itself: the key's scan code waits at
  // port 60h and its handler is called, which may pass it on to ours.
  pending_irq_key_ = code;
  port60_ = static_cast<uint8_t>(code >> 8);
  if (cpu_.interrupts_enabled()) cpu_.raise(9);
}

void Session::tick() {
  int64_t now = now_ms();
  int64_t since_midnight = ((now % kMsPerDay) + kMsPerDay) % kMsPerDay;
  auto ticks = static_cast<uint32_t>(since_midnight * 1193180 / 65536000);
  int64_t due = (now - start_local_) * 1193180 / 65536000;
  if (cpu_.vector_is_ours(8) && cpu_.vector_is_ours(0x1C)) {
    if (ticks < mem_.read32(bda::kTicks)) mem_.poke8(bda::kMidnight, 1);
    mem_.poke32(bda::kTicks, ticks);
    ticks_done_ = due;
    return;
  }
  // The program has a timer handler of its own: the ticks come as
  // interrupts (a few at most are caught up on).
  if (due > ticks_done_ && cpu_.interrupts_enabled() && !(pic_mask_ & 1)) {
    if (due - ticks_done_ > 3) ticks_done_ = due - 3;
    ++ticks_done_;
    cpu_.raise(8);
  }
}

void Session::refresh_screen(bool force) {
  if (!view_.full_screen()) return;
  int64_t now = now_ms();
  if (!force && now - last_present_ < kFrameMs) return;
  CursorState cursor = video_.cursor_state();
  if (!mem_.take_video_dirty() && cursor == shown_cursor_ && !force) return;
  view_.show(video_.cells(), cursor);
  shown_cursor_ = cursor;
  last_present_ = now;
}

void Session::screen_addressed() {
  if (addressed_) return;
  addressed_ = true;
  addressed_at_ = now_ms();
  if (line_text_) {
    line_cells_ = video_.cells();
    line_cursor_ = video_.cursor_state();
  }
  view_.note_lines_shown(line_cells_, line_cursor_);
}

void Session::refuse(const std::string& why, bool dosbox) {
  outcome_.kind = Outcome::kRefused;
  outcome_.why = why;
  outcome_.dosbox = dosbox;
  ended_ = true;
  cpu_.stop();
}

void Session::end_run(int status) {
  if (ended_) return;
  outcome_.status = status;
  ended_ = true;
  cpu_.stop();
}

}  // namespace bx::engine
