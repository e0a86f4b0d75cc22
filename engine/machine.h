#pragma once
// The CPU of the DOS machine: Debian's libx86emu running real-mode code over
// our memory (engine/memory.h), with every port and every interrupt of ours
// answered by the hooks below. The machine never reaches a host port or
// host memory: the library's own memory and port access are replaced.
//
// Our interrupt services have entry points in the ROM: the bytes 0F 0B nn
// (an undefined instruction) call service nn. An INT n whose vector still
// points at our entry is answered at once, without the round trip through
// the ROM; a vector that the program took over sends INT n to the program's
// handler, which may call ours in turn through the old vector.
#include <array>
#include <cstdint>

#include "engine/memory.h"

struct x86emu_s;  // libx86emu's machine, seen only by machine.cpp

namespace bx::engine {

// What the CPU met that the program did not handle.
enum class Fault { kNone, kDivide, kInvalidOpcode, kProtection };

class Machine {
 public:
  struct Hooks {
    virtual ~Hooks() = default;
    // Our service for interrupt n (AH and the other registers as the
    // program set them).
    virtual void interrupt(uint8_t n) = 0;
    virtual uint32_t port_in(uint16_t port, int bytes) = 0;
    virtual void port_out(uint16_t port, uint32_t value, int bytes) = 0;
  };

  Machine(Memory& memory, Hooks& hooks);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Why a run of instructions ended.
  enum class Stop {
    kSlice,      // the instructions given have run
    kRequested,  // a hook asked for it (stop() or retry())
    kHalt,       // the program executed HLT: it waits for an interrupt
  };
  Stop run(uint64_t max_instructions);
  // Instructions executed so far.
  uint64_t instructions() const;

  // From a hook: end the run after the current instruction.
  void stop();
  // From a hook: end the run and execute the current instruction (the INT
  // or the entry point's call) again next time; a service that has to wait
  // (for a key) asks for this.
  void retry();
  // From a hook: CS:IP back to the start of the current instruction (an
  // interrupt raised now returns there, and it runs again).
  void rewind();

  // An entry point of ours for vector n at seg:off in the ROM; direct: an
  // INT n while the vector points there is answered without running it.
  void set_entry(uint8_t n, uint16_t seg, uint16_t off, bool direct);
  // Whether vector n points at our entry point.
  bool vector_is_ours(uint8_t n) const;
  uint32_t vector(uint8_t n) const;  // seg << 16 | off
  void set_vector(uint8_t n, uint16_t seg, uint16_t off);
  // The CPU fault behind the service now running for vectors 0, 6 and 0Dh
  // (kNone when a program called it with INT).
  Fault fault() const { return fault_; }

  // Starts an interrupt as the hardware does: flags, CS and IP pushed,
  // interrupts off, on to the vector. Only between runs.
  void raise(uint8_t n);
  bool interrupts_enabled() const;

  // Registers of the running program.
  uint16_t ax() const;
  uint16_t bx() const;
  uint16_t cx() const;
  uint16_t dx() const;
  uint16_t si() const;
  uint16_t di() const;
  uint16_t bp() const;
  uint16_t sp() const;
  uint16_t ip() const;
  uint16_t cs() const;
  uint16_t ds() const;
  uint16_t es() const;
  uint16_t ss() const;
  uint8_t al() const { return static_cast<uint8_t>(ax()); }
  uint8_t ah() const { return static_cast<uint8_t>(ax() >> 8); }
  uint8_t bl() const { return static_cast<uint8_t>(bx()); }
  uint8_t bh() const { return static_cast<uint8_t>(bx() >> 8); }
  uint8_t cl() const { return static_cast<uint8_t>(cx()); }
  uint8_t ch() const { return static_cast<uint8_t>(cx() >> 8); }
  uint8_t dl() const { return static_cast<uint8_t>(dx()); }
  uint8_t dh() const { return static_cast<uint8_t>(dx() >> 8); }
  void set_ax(uint16_t v);
  void set_bx(uint16_t v);
  void set_cx(uint16_t v);
  void set_dx(uint16_t v);
  void set_si(uint16_t v);
  void set_di(uint16_t v);
  void set_bp(uint16_t v);
  void set_sp(uint16_t v);
  void set_ip(uint16_t v);
  void set_cs(uint16_t v);
  void set_ds(uint16_t v);
  void set_es(uint16_t v);
  void set_ss(uint16_t v);
  void set_al(uint8_t v) { set_ax(static_cast<uint16_t>((ax() & 0xFF00) | v)); }
  void set_ah(uint8_t v) { set_ax(static_cast<uint16_t>((ax() & 0x00FF) | v << 8)); }
  void set_bl(uint8_t v) { set_bx(static_cast<uint16_t>((bx() & 0xFF00) | v)); }
  void set_bh(uint8_t v) { set_bx(static_cast<uint16_t>((bx() & 0x00FF) | v << 8)); }
  void set_cl(uint8_t v) { set_cx(static_cast<uint16_t>((cx() & 0xFF00) | v)); }
  void set_ch(uint8_t v) { set_cx(static_cast<uint16_t>((cx() & 0x00FF) | v << 8)); }
  void set_dl(uint8_t v) { set_dx(static_cast<uint16_t>((dx() & 0xFF00) | v)); }
  void set_dh(uint8_t v) { set_dx(static_cast<uint16_t>((dx() & 0x00FF) | v << 8)); }
  uint16_t flags() const;
  void set_flags(uint16_t v);
  // The carry flag as DOS and the BIOS report success (clear) or failure.
  void set_carry(bool on);
  void set_zero(bool on);
  // Whether the CPU left real mode (a DOS extender switching to protected
  // mode).
  bool protected_mode() const;

  void push16(uint16_t v);
  uint16_t pop16();

  Memory& memory() { return mem_; }

 private:
  static unsigned memio(x86emu_s* emu, uint32_t addr, uint32_t* val, unsigned type);
  static int intr(x86emu_s* emu, uint8_t n, unsigned type);
  int on_interrupt(uint8_t n, unsigned type);
  bool on_invalid_opcode();

  Memory& mem_;
  Hooks& hooks_;
  x86emu_s* emu_ = nullptr;
  // The library runs a copy of emu_ and hands that copy to the hooks: the
  // registers are read and written there while a run lasts.
  x86emu_s* cur_ = nullptr;
  std::array<uint32_t, 256> entries_{};  // seg << 16 | off, 0 for none
  std::array<bool, 256> direct_{};
  Fault fault_ = Fault::kNone;
  bool stop_asked_ = false;
  bool retry_ = false;
};

}  // namespace bx::engine
