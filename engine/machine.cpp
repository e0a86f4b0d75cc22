#include "engine/machine.h"

#include <x86emu.h>

namespace bx::engine {
namespace {

constexpr uint8_t kCallOpcode[] = {0x0F, 0x0B};  // UD2, then the service number

bool is_prefix(uint8_t b) {
  switch (b) {
    case 0x26:
    case 0x2E:
    case 0x36:
    case 0x3E:
    case 0x64:
    case 0x65:
    case 0x66:
    case 0x67:
    case 0xF0:
    case 0xF2:
    case 0xF3:
      return true;
    default:
      return false;
  }
}

// The length of a ModRM operand of 16-bit addressing (the ModRM byte
// included), for stepping over an instruction the CPU does not know.
uint32_t modrm_length(uint8_t modrm, bool addr32) {
  int mod = modrm >> 6, rm = modrm & 7;
  if (mod == 3) return 1;
  if (addr32) {
    uint32_t n = 1 + (rm == 4 ? 1 : 0);
    if (mod == 1) return n + 1;
    if (mod == 2 || (mod == 0 && rm == 5)) return n + 4;
    return n;
  }
  if (mod == 1) return 2;
  if (mod == 2 || (mod == 0 && rm == 6)) return 3;
  return 1;
}

}  // namespace

Machine::Machine(Memory& memory, Hooks& hooks) : mem_(memory), hooks_(hooks) {
  emu_ = x86emu_new(0, 0);
  emu_->_private = this;
  x86emu_set_memio_handler(emu_, &Machine::memio);
  x86emu_set_intr_handler(emu_, &Machine::intr);
  // Real mode at reset: CS F000h; the loader sets the program's registers.
  cur_ = emu_;
}

Machine::~Machine() {
  x86emu_done(emu_);
}

unsigned Machine::memio(x86emu_s* e, uint32_t addr, uint32_t* val, unsigned type) {
  auto* m = static_cast<Machine*>(e->_private);
  unsigned size = type & 0xFF;
  int bytes = size == X86EMU_MEMIO_16 ? 2 : size == X86EMU_MEMIO_32 ? 4 : 1;
  switch (type & ~0xFFu) {
    case X86EMU_MEMIO_R:
    case X86EMU_MEMIO_X:
      *val = m->mem_.load(addr, bytes);
      return 0;
    case X86EMU_MEMIO_W:
      m->mem_.store(addr, *val, bytes);
      return 0;
    case X86EMU_MEMIO_I:
      m->cur_ = e;
      *val = m->hooks_.port_in(static_cast<uint16_t>(addr), bytes);
      return 0;
    case X86EMU_MEMIO_O:
      m->cur_ = e;
      m->hooks_.port_out(static_cast<uint16_t>(addr), *val, bytes);
      return 0;
    default:
      *val = 0xFFFFFFFF;
      return 0;
  }
}

int Machine::intr(x86emu_s* e, uint8_t n, unsigned type) {
  auto* m = static_cast<Machine*>(e->_private);
  m->cur_ = e;
  return m->on_interrupt(n, type);
}

int Machine::on_interrupt(uint8_t n, unsigned type) {
  if ((type & 0xFF) == INTR_TYPE_FAULT) {
    if (n == 6 && on_invalid_opcode()) return 1;
    // The program's handler if it has one; else ours reports the fault.
    fault_ = n == 0 ? Fault::kDivide : n == 6 ? Fault::kInvalidOpcode : Fault::kProtection;
    return 0;
  }
  fault_ = Fault::kNone;
  if (!direct_[n] || !vector_is_ours(n)) return 0;
  hooks_.interrupt(n);
  return 1;
}

bool Machine::on_invalid_opcode() {
  uint32_t start =
      lin(static_cast<uint16_t>(cur_->x86.saved_cs), static_cast<uint16_t>(cur_->x86.saved_eip));
  if (mem_.read8(start) == kCallOpcode[0] && mem_.read8(start + 1) == kCallOpcode[1]) {
    uint8_t n = mem_.read8(start + 2);
    cur_->x86.R_EIP = (cur_->x86.saved_eip + 3) & 0xFFFF;
    // fault() still tells the service of vectors 0, 6 and 0Dh what the CPU
    // met on the way here.
    hooks_.interrupt(n);
    fault_ = Fault::kNone;
    return true;
  }
  // A coprocessor instruction: a PC without a coprocessor steps over it,
  // which is how programs find out that there is none.
  uint32_t at = start;
  bool addr32 = false;
  for (int i = 0; i < 8 && is_prefix(mem_.read8(at)); ++i, ++at)
    if (mem_.read8(at) == 0x67) addr32 = !addr32;
  uint8_t op = mem_.read8(at);
  if (op >= 0xD8 && op <= 0xDF) {
    uint32_t len = (at - start) + 1 + modrm_length(mem_.read8(at + 1), addr32);
    cur_->x86.R_EIP = (cur_->x86.saved_eip + len) & 0xFFFF;
    return true;
  }
  return false;
}

Machine::Stop Machine::run(uint64_t max_instructions) {
  stop_asked_ = false;
  retry_ = false;
  emu_->max_instr = emu_->x86.R_TSC + max_instructions;
  cur_ = emu_;
  unsigned rs = x86emu_run(emu_, X86EMU_RUN_MAX_INSTR);
  cur_ = emu_;
  if (retry_) {
    emu_->x86.R_EIP = emu_->x86.saved_eip;
    x86emu_set_seg_register(emu_, emu_->x86.R_CS_SEL, emu_->x86.saved_cs);
  }
  if (stop_asked_) return Stop::kRequested;
  if (rs & X86EMU_RUN_MAX_INSTR) return Stop::kSlice;
  return Stop::kHalt;
}

uint64_t Machine::instructions() const {
  return emu_->x86.R_TSC;
}

void Machine::stop() {
  stop_asked_ = true;
  x86emu_stop(cur_);
}

void Machine::retry() {
  retry_ = true;
  stop();
}

void Machine::rewind() {
  cur_->x86.R_EIP = cur_->x86.saved_eip;
  x86emu_set_seg_register(cur_, cur_->x86.R_CS_SEL, cur_->x86.saved_cs);
}

void Machine::set_entry(uint8_t n, uint16_t seg, uint16_t off, bool direct) {
  entries_[n] = static_cast<uint32_t>(seg) << 16 | off;
  direct_[n] = direct;
}

uint32_t Machine::vector(uint8_t n) const {
  return static_cast<uint32_t>(mem_.read16(n * 4u + 2)) << 16 | mem_.read16(n * 4u);
}

bool Machine::vector_is_ours(uint8_t n) const {
  return entries_[n] != 0 && vector(n) == entries_[n];
}

void Machine::set_vector(uint8_t n, uint16_t seg, uint16_t off) {
  mem_.poke16(n * 4u, off);
  mem_.poke16(n * 4u + 2, seg);
}

void Machine::raise(uint8_t n) {
  push16(flags());
  push16(cs());
  push16(ip());
  set_flags(flags() & ~(F_IF | F_TF));
  uint32_t v = vector(n);
  set_cs(static_cast<uint16_t>(v >> 16));
  set_ip(static_cast<uint16_t>(v));
}

bool Machine::interrupts_enabled() const {
  return (cur_->x86.R_FLG & F_IF) != 0;
}

uint16_t Machine::ax() const {
  return cur_->x86.R_AX;
}
uint16_t Machine::bx() const {
  return cur_->x86.R_BX;
}
uint16_t Machine::cx() const {
  return cur_->x86.R_CX;
}
uint16_t Machine::dx() const {
  return cur_->x86.R_DX;
}
uint16_t Machine::si() const {
  return cur_->x86.R_SI;
}
uint16_t Machine::di() const {
  return cur_->x86.R_DI;
}
uint16_t Machine::bp() const {
  return cur_->x86.R_BP;
}
uint16_t Machine::sp() const {
  return cur_->x86.R_SP;
}
uint16_t Machine::ip() const {
  return cur_->x86.R_IP;
}
uint16_t Machine::cs() const {
  return cur_->x86.R_CS;
}
uint16_t Machine::ds() const {
  return cur_->x86.R_DS;
}
uint16_t Machine::es() const {
  return cur_->x86.R_ES;
}
uint16_t Machine::ss() const {
  return cur_->x86.R_SS;
}
void Machine::set_ax(uint16_t v) {
  cur_->x86.R_AX = v;
}
void Machine::set_bx(uint16_t v) {
  cur_->x86.R_BX = v;
}
void Machine::set_cx(uint16_t v) {
  cur_->x86.R_CX = v;
}
void Machine::set_dx(uint16_t v) {
  cur_->x86.R_DX = v;
}
void Machine::set_si(uint16_t v) {
  cur_->x86.R_SI = v;
}
void Machine::set_di(uint16_t v) {
  cur_->x86.R_DI = v;
}
void Machine::set_bp(uint16_t v) {
  cur_->x86.R_BP = v;
}
void Machine::set_sp(uint16_t v) {
  cur_->x86.R_ESP = v;
}
void Machine::set_ip(uint16_t v) {
  cur_->x86.R_EIP = v;
}
void Machine::set_cs(uint16_t v) {
  x86emu_set_seg_register(cur_, cur_->x86.R_CS_SEL, v);
}
void Machine::set_ds(uint16_t v) {
  x86emu_set_seg_register(cur_, cur_->x86.R_DS_SEL, v);
}
void Machine::set_es(uint16_t v) {
  x86emu_set_seg_register(cur_, cur_->x86.R_ES_SEL, v);
}
void Machine::set_ss(uint16_t v) {
  x86emu_set_seg_register(cur_, cur_->x86.R_SS_SEL, v);
}

uint16_t Machine::flags() const {
  return static_cast<uint16_t>(cur_->x86.R_FLG);
}

void Machine::set_flags(uint16_t v) {
  cur_->x86.R_FLG = (cur_->x86.R_FLG & 0xFFFF0000u) | v | F_ALWAYS_ON;
}

void Machine::set_carry(bool on) {
  if (on)
    cur_->x86.R_FLG |= F_CF;
  else
    cur_->x86.R_FLG &= ~static_cast<uint32_t>(F_CF);
}

void Machine::set_zero(bool on) {
  if (on)
    cur_->x86.R_FLG |= F_ZF;
  else
    cur_->x86.R_FLG &= ~static_cast<uint32_t>(F_ZF);
}

bool Machine::protected_mode() const {
  return (cur_->x86.R_CR0 & 1) != 0;
}

void Machine::push16(uint16_t v) {
  uint16_t sp = static_cast<uint16_t>(cur_->x86.R_SP - 2);
  cur_->x86.R_SP = sp;
  mem_.poke16(lin(ss(), sp), v);
}

uint16_t Machine::pop16() {
  uint16_t sp = cur_->x86.R_SP;
  uint16_t v = mem_.read16(lin(ss(), sp));
  cur_->x86.R_SP = static_cast<uint16_t>(sp + 2);
  return v;
}

}  // namespace bx::engine
