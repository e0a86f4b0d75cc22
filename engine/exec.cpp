// Processes: the environment block, the PSP, loading .COM and .EXE
// programs, EXEC of a child and its return, and programs of the host (the
// command interpreter behind COMMAND.COM) started from a DOS program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "dos/command_line.h"
#include "dos/drives.h"
#include "engine/exe_header.h"
#include "engine/fcb.h"
#include "engine/layout.h"
#include "engine/program_file.h"
#include "engine/session.h"
#include "platform/child.h"
#include "platform/cp437.h"

extern char** environ;

namespace bx::engine {
namespace {

constexpr size_t kMaxEnvironment = 32000;
constexpr uint16_t kPspParas = 0x10;

std::string environment_value(std::string_view value) {
  if (!value.empty() && value[0] == '/')
    if (auto d = dos::to_dos(value)) return utf8_to_cp437(*d);
  return is_utf8(value) ? utf8_to_cp437(value) : std::string(value);
}

// The host's PATH as DOS folders (those on mapped drives).
std::string dos_path_list() {
  std::string out;
  for (const std::string& dir : host_path_dirs()) {
    auto d = dos::to_dos(dir);
    if (!d) continue;
    if (!out.empty()) out += ';';
    out += utf8_to_cp437(*d);
  }
  return out;
}

// The variables a DOS program finds: COMSPEC, PATH and PROMPT as DOS knows
// them, then those of the host whose names DOS could hold.
std::string host_environment() {
  std::string block = "COMSPEC=C:\\COMMAND.COM";
  block += '\0';
  block += "PATH=" + dos_path_list();
  block += '\0';
  const char* prompt = std::getenv("PROMPT");
  block += std::string("PROMPT=") + (prompt && *prompt ? prompt : "$P$G");
  block += '\0';
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry = *e;
    size_t eq = entry.find('=');
    if (eq == 0 || eq == std::string_view::npos) continue;
    std::string_view name = entry.substr(0, eq);
    if (name == "PATH" || name == "COMSPEC" || name == "PROMPT") continue;
    bool dos_name = std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!dos_name) continue;
    std::string line = std::string(name) + "=" + environment_value(entry.substr(eq + 1));
    if (block.size() + line.size() + 1 > kMaxEnvironment) continue;
    block += line;
    block += '\0';
  }
  return block;
}

std::string base_name(const std::string& dospath) {
  size_t cut = dospath.find_last_of("\\:/");
  std::string base = cut == std::string::npos ? dospath : dospath.substr(cut + 1);
  return base.substr(0, base.find('.'));
}

}  // namespace

uint16_t Session::make_environment(uint16_t src, const std::string& dospath, uint16_t owner) {
  std::string block;
  if (src == 0) {
    block = host_environment();
  } else {
    // The strings up to the empty one that ends them.
    uint32_t at = lin(src, 0);
    for (size_t i = 0; i + 1 < kMaxEnvironment; ++i) {
      char c = static_cast<char>(mem_.read8(at + i));
      block += c;
      if (c == 0 && (i == 0 || block[i - 1] == 0)) break;
    }
    if (!block.empty() && block.back() == 0) block.pop_back();
    if (block.empty()) block = std::string(1, '\0');
  }
  if (block.empty() || block.back() != '\0') block += '\0';
  block += '\0';
  block += '\x01';
  block += '\0';
  block += dospath;
  block += '\0';
  uint16_t seg = 0, largest = 0;
  auto paras = static_cast<uint16_t>((block.size() + 15) / 16);
  if (blocks_.allocate(paras, owner, &seg, &largest) != 0) return 0;
  mem_.write_block(lin(seg, 0), block);
  return seg;
}

void Session::build_root_process() {
  // The command interpreter every program runs under: its PSP is its own
  // parent, its environment the host's, its handles the standard ones.
  uint16_t seg = 0, largest = 0;
  blocks_.allocate(kPspParas, 0x0008, &seg, &largest);
  root_psp_ = psp_ = seg;
  blocks_.set_owner(seg, seg);
  blocks_.set_name(seg, "COMMAND");
  uint16_t env = make_environment(0, "C:\\COMMAND.COM", seg);
  uint32_t p = lin(seg, 0);
  mem_.fill(p, 0x100, 0);
  mem_.poke16(p, 0x20CD);
  mem_.poke16(p + 0x02, layout::kMemoryEnd);
  mem_.poke16(p + 0x16, seg);
  mem_.poke16(p + 0x2C, env);
  mem_.poke16(p + 0x32, 20);
  mem_.poke16(p + 0x34, 0x18);
  mem_.poke16(p + 0x36, seg);
  for (int h = 0; h < 20; ++h) mem_.poke8(p + 0x18 + static_cast<uint32_t>(h), 0xFF);
  auto std_file = [&](int fd, bool console, bool output) {
    OpenFile f;
    if (console) {
      f.device = Device::kCon;
      f.name = "CON";
    } else {
      f.fd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
      f.name = output ? "STDOUT" : "STDIN";
    }
    f.mode = output ? 1 : 0;
    return files_.add(f);
  };
  int in = std_file(setup_.in, setup_.in_console, false);
  int out = std_file(setup_.out, setup_.out_console, true);
  OpenFile con{Device::kCon, -1, 0, 2, "CON"};
  int err = files_.add(con);
  OpenFile aux{Device::kAux, -1, 0, 2, "AUX"};
  int aux_i = files_.add(aux);
  OpenFile prn{Device::kPrn, -1, 0, 1, "PRN"};
  int prn_i = files_.add(prn);
  int std_handles[] = {in, out, err, aux_i, prn_i};
  for (int h = 0; h < 5; ++h)
    mem_.poke8(p + 0x18 + static_cast<uint32_t>(h), static_cast<uint8_t>(std_handles[h]));
  dta_ = static_cast<uint32_t>(seg) << 16 | 0x80;
}

int Session::load_program(const std::string& host, const std::string& dospath,
                          const std::string& tail, uint16_t env_src, uint16_t parent,
                          uint16_t* psp_out, uint16_t regs[6]) {
  std::string file;
  if (int e = read_program_file(host, &file)) return e;
  auto img = read_program(file);
  if (!img) return 11;  // invalid format
  if (program_kind(file) != ProgramKind::kDos) return 11;
  // DOS's own until the program's PSP exists to own it.
  uint16_t env = make_environment(env_src, dospath, 0x0008);
  if (env == 0) return 8;
  auto image_paras = static_cast<uint32_t>((img->image_size + 15) / 16);
  uint32_t need, want;
  if (img->exe) {
    need = kPspParas + image_paras + img->min_alloc;
    want = std::max<uint32_t>(need, kPspParas + image_paras + img->max_alloc);
  } else {
    // A .COM program gets all there is; it needs room for its stack.
    need = kPspParas + image_paras + 0x10;
    want = 0xFFFF;
  }
  uint16_t largest = blocks_.largest_free();
  if (largest < need || need > 0xFFFF) {
    blocks_.free(env);
    return 8;
  }
  uint16_t psp = 0, dummy = 0;
  auto paras = static_cast<uint16_t>(std::min<uint32_t>(want, largest));
  if (blocks_.allocate(paras, 0x0008, &psp, &dummy) != 0) {
    blocks_.free(env);
    return 8;
  }
  blocks_.set_owner(psp, psp);
  blocks_.set_owner(env, psp);
  blocks_.set_name(psp, dos_upper(base_name(dospath)));

  uint32_t p = lin(psp, 0);
  mem_.fill(p, 0x100, 0);
  mem_.poke16(p, 0x20CD);
  mem_.poke16(p + 0x02, static_cast<uint16_t>(psp + paras));
  // CALL 5 of CP/M programs: a far call into DOS's handler.
  mem_.poke8(p + 0x05, 0x9A);
  mem_.poke16(p + 0x06, 0xFEF0);
  mem_.poke16(p + 0x08, 0xF01D);
  mem_.poke32(p + 0x0A, cpu_.vector(0x22));
  mem_.poke32(p + 0x0E, cpu_.vector(0x23));
  mem_.poke32(p + 0x12, cpu_.vector(0x24));
  mem_.poke16(p + 0x16, parent);
  // The child inherits the parent's open handles.
  uint32_t parent_jft = jft_address(parent);
  uint16_t parent_size = std::min<uint16_t>(jft_size(parent), 20);
  for (uint32_t h = 0; h < 20; ++h) {
    uint8_t s = h < parent_size ? mem_.read8(parent_jft + h) : 0xFF;
    if (s != 0xFF && files_.get(s) == nullptr) s = 0xFF;
    if (s != 0xFF) files_.retain(s);
    mem_.poke8(p + 0x18 + h, s);
  }
  mem_.poke16(p + 0x2C, env);
  mem_.poke16(p + 0x32, 20);
  mem_.poke16(p + 0x34, 0x18);
  mem_.poke16(p + 0x36, psp);
  mem_.poke32(p + 0x38, 0xFFFFFFFF);
  mem_.poke16(p + 0x40, 0x1606);
  mem_.poke8(p + 0x50, 0xCD);
  mem_.poke8(p + 0x51, 0x21);
  mem_.poke8(p + 0x52, 0xCB);
  std::string t = tail.substr(0, 126);
  mem_.poke8(p + 0x80, static_cast<uint8_t>(t.size()));
  mem_.write_block(p + 0x81, t);
  mem_.poke8(p + 0x81 + static_cast<uint32_t>(t.size()), 0x0D);
  // The first two words of the tail as File Control Blocks.
  uint8_t valid[2] = {0, 0};
  {
    std::string rest = t;
    for (int i = 0; i < 2; ++i) {
      uint32_t fcb = p + (i == 0 ? 0x5C : 0x6C);
      mem_.fill(fcb, i == 0 ? 16 : 20, 0);
      size_t used = 0;
      int r = parse_fcb_name(mem_, rest, fcb, 1, &used);
      valid[i] = r == 0xFF ? 0xFF : 0;
      rest = rest.substr(std::min(used, rest.size()));
    }
  }

  uint16_t load = static_cast<uint16_t>(psp + kPspParas);
  if (img->exe) {
    place_image(mem_, *img, file, load, load);
    regs[0] = static_cast<uint16_t>(load + img->cs);
    regs[1] = img->ip;
    regs[2] = static_cast<uint16_t>(load + img->ss);
    regs[3] = img->sp;
  } else {
    place_image(mem_, *img, file, static_cast<uint16_t>(psp + 0x10), 0);
    uint32_t top = std::min<uint32_t>(static_cast<uint32_t>(paras) * 16, 0x10000) - 2;
    mem_.poke16(p + top, 0);  // a RET at the end goes to INT 20h at PSP:0
    regs[0] = psp;
    regs[1] = 0x100;
    regs[2] = psp;
    regs[3] = static_cast<uint16_t>(top);
  }
  regs[4] = static_cast<uint16_t>(valid[1] << 8 | valid[0]);
  regs[5] = psp;
  *psp_out = psp;
  return 0;
}

int Session::exec(const std::string& path, uint16_t pseg, uint16_t poff, bool run) {
  if (!run) return 1;
  std::string host, full;
  if (int e = host_of(path, &host, &full)) return e;
  uint32_t pb = lin(pseg, poff);
  uint16_t env = mem_.read16(pb);
  uint32_t tail_ptr = lin(mem_.read16(pb + 4), mem_.read16(pb + 2));
  uint8_t len = std::min<uint8_t>(mem_.read8(tail_ptr), 126);
  std::string tail = mem_.read_block(tail_ptr + 1, len);
  if (size_t cr = tail.find('\r'); cr != std::string::npos) tail.resize(cr);

  full = program_view(full);
  std::string base = full.substr(full.find_last_of('\\') + 1);
  struct stat sb;
  bool exists = stat(host.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
  if (base == "COMMAND.COM") {
    // Our command interpreter stands in for COMMAND.COM: "/C line" runs the
    // line as typed, without it the prompt.
    if (setup_.command_host.empty()) return 2;
    std::string rest = tail.substr(std::min(tail.find_first_not_of(" \t"), tail.size()));
    std::vector<std::string> args{setup_.command_host};
    if (rest.size() >= 2 && rest[0] == '/' && (rest[1] == 'C' || rest[1] == 'c')) {
      args.push_back("/C");
      args.push_back(host_text(rest.substr(2)));
    }
    return exec_host(setup_.command_host, args);
  }
  if (!exists) return stat(host.c_str(), &sb) == 0 ? 5 : 2;
  if (!is_dos_program(host)) {
    // Batch files run only through the command interpreter, as on DOS.
    if (base.size() > 4 && base.substr(base.size() - 4) == ".BAT") return 11;
    std::vector<std::string> args{host};
    for (const std::string& a : dos::split_args(host_text(tail))) args.push_back(dos::host_arg(a));
    return exec_host(host, args);
  }

  Frame f{psp_,      cpu_.ax(), cpu_.bx(), cpu_.cx(), cpu_.dx(), cpu_.si(), cpu_.di(),    cpu_.bp(),
          cpu_.sp(), cpu_.ss(), cpu_.ds(), cpu_.es(), cpu_.cs(), cpu_.ip(), cpu_.flags(), dta_};
  uint16_t child = 0, regs[6];
  if (int e = load_program(host, full, tail, env, psp_, &child, regs)) return e;
  // DOS copies the caller's FCBs rather than parsing the tail again.
  uint32_t fcb1 = lin(mem_.read16(pb + 8), mem_.read16(pb + 6));
  uint32_t fcb2 = lin(mem_.read16(pb + 12), mem_.read16(pb + 10));
  mem_.write_block(lin(child, 0x5C), mem_.read_block(fcb1, 16));
  mem_.write_block(lin(child, 0x6C), mem_.read_block(fcb2, 20));
  mem_.poke16(lin(psp_, 0x2E), f.sp);
  mem_.poke16(lin(psp_, 0x30), f.ss);
  parents_.push_back(f);
  start_process(child, regs);
  return 0;
}

void Session::start_process(uint16_t psp, const uint16_t regs[6]) {
  psp_ = psp;
  dta_ = static_cast<uint32_t>(psp) << 16 | 0x80;
  cpu_.set_cs(regs[0]);
  cpu_.set_ip(regs[1]);
  cpu_.set_ss(regs[2]);
  cpu_.set_sp(regs[3]);
  cpu_.set_ax(regs[4]);
  cpu_.set_ds(psp);
  cpu_.set_es(psp);
  // The other registers as DOS leaves them for a new program.
  cpu_.set_bx(0);
  cpu_.set_cx(0xFF);
  cpu_.set_dx(psp);
  cpu_.set_si(regs[1]);
  cpu_.set_di(regs[3]);
  cpu_.set_bp(0x091C);
}

int Session::load_overlay(const std::string& path, uint16_t load_seg, uint16_t reloc) {
  std::string host;
  if (int e = host_of(path, &host)) return e;
  std::string file;
  if (int e = read_program_file(host, &file)) return e;
  auto img = read_program(file);
  if (!img) return 11;
  place_image(mem_, *img, file, load_seg, reloc);
  return 0;
}

int Session::exec_host(const std::string& host, const std::vector<std::string>& argv) {
  // The program's standard handles, where they are host files.
  auto fd_of = [&](uint16_t h, int console) {
    OpenFile* f = files_.get(sft_of(h));
    return f && f->fd >= 0 ? f->fd : console;
  };
  view_.suspend();
  int err = 0;
  int status =
      run_program(host, argv, {fd_of(0, STDIN_FILENO), fd_of(1, setup_.console_out)}, &err);
  view_.resume();
  refresh_screen(true);
  if (status < 0) return 2;
  return_code_ = static_cast<uint16_t>(status & 0xFF);
  return 0;
}

void Session::terminate(uint8_t code, uint8_t type) {
  uint16_t psp = psp_;
  uint32_t p = lin(psp, 0);
  uint32_t jft = jft_address(psp);
  uint16_t size = jft_size(psp);
  for (uint32_t h = 0; h < size; ++h) {
    uint8_t s = mem_.read8(jft + h);
    if (s != 0xFF) files_.release(s);
    mem_.poke8(jft + h, 0xFF);
  }
  for (auto& [id, f] : fcb_files_) {
    (void)id;
    if (f.fd >= 0) close(f.fd);
  }
  fcb_files_.clear();
  cpu_.set_vector(0x22, mem_.read16(p + 0x0C), mem_.read16(p + 0x0A));
  cpu_.set_vector(0x23, mem_.read16(p + 0x10), mem_.read16(p + 0x0E));
  cpu_.set_vector(0x24, mem_.read16(p + 0x14), mem_.read16(p + 0x12));
  blocks_.free_owned(psp);
  return_code_ = static_cast<uint16_t>(type << 8 | code);
  if (parents_.empty()) {
    if (type == 1) outcome_.by_break = true;
    end_run(code);
    return;
  }
  Frame f = parents_.back();
  parents_.pop_back();
  psp_ = f.psp;
  dta_ = f.dta;
  cpu_.set_ax(f.ax);
  cpu_.set_bx(f.bx);
  cpu_.set_cx(f.cx);
  cpu_.set_dx(f.dx);
  cpu_.set_si(f.si);
  cpu_.set_di(f.di);
  cpu_.set_bp(f.bp);
  cpu_.set_ss(f.ss);
  cpu_.set_sp(f.sp);
  cpu_.set_ds(f.ds);
  cpu_.set_es(f.es);
  cpu_.set_cs(f.cs);
  cpu_.set_ip(f.ip);
  cpu_.set_flags(f.flags);
  cpu_.set_carry(false);
}

}  // namespace bx::engine
