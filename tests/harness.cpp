#include "tests/harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/shared.h"
#include "dos/drives.h"
#include "platform/cp437.h"
#include "platform/environment.h"
#include "platform/keydecode.h"
#include "runtime/datetime.h"
#include "runtime/error.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"

namespace bx::test {

int64_t local_ms(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = days_from_civil(Date{year, month, day});
  return ((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL;
}

Harness::Harness(int64_t start) {
  auto fresh = std::make_unique<RtState>();
  auto t = std::make_unique<HeadlessTerminal>(start);
  term_ = t.get();
  fresh->term = std::move(t);
  outer_runtime_ = rt_swap(std::move(fresh));
  outer_shared_ = std::make_unique<Shared>(std::move(G));
  reset_shared();
}

Harness::~Harness() {
  if (checks_run_ < checks_queued_)
    ADD_FAILURE() << checks_queued_ - checks_run_
                  << " check(s) queued with then() never ran: the program stopped waiting for "
                     "input before reaching them";
  G = std::move(*outer_shared_);
  // This harness's runtime ends only once the outer one is back in place.
  rt_swap(std::move(outer_runtime_)).reset();
}

Harness& Harness::key(int k) {
  term_->push_key(k);
  return *this;
}

Harness& Harness::keys(std::initializer_list<int> ks) {
  for (int k : ks) term_->push_key(k);
  return *this;
}

Harness& Harness::type(std::string_view text) {
  for (unsigned char c : text) term_->push_key(c);
  return *this;
}

Harness& Harness::typed(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    int len = utf8_char(utf8, i, cp);
    if (len <= 0) {
      ADD_FAILURE() << "typed() takes UTF-8";
      return *this;
    }
    if (int k = key_for_char(cp)) term_->push_key(k);
    i += static_cast<size_t>(len);
  }
  return *this;
}

Harness& Harness::click(int row, int col) {
  term_->push_click(row, col);
  return *this;
}

Harness& Harness::wait(double seconds) {
  term_->push_advance(static_cast<int64_t>(seconds * 1000.0));
  return *this;
}

Harness& Harness::then(std::function<void()> fn) {
  ++checks_queued_;
  term_->push_call([this, fn = std::move(fn)] {
    ++checks_run_;
    fn();
  });
  return *this;
}

Harness::Outcome Harness::run(const std::function<void()>& proc) {
  try {
    proc();
    return {End::kReturned, 0};
  } catch (const ScriptEnd&) {
    return {End::kScriptEnd, 0};
  } catch (const ProgramExit& e) {
    return {End::kExit, e.code};
  }
}

std::string Harness::row(int r) const {
  return screen_row(r);
}

std::string Harness::at(int r, int c, int len) const {
  std::string s;
  for (int i = 0; i < len; ++i) s += static_cast<char>(cell_at(r, c + i).ch);
  return cp437_to_utf8(s);
}

uint8_t Harness::attr(int r, int c) const {
  return cell_at(r, c).attr;
}

unsigned char Harness::ch(int r, int c) const {
  return cell_at(r, c).ch;
}

std::string Harness::text() const {
  return screen_text();
}

std::string Harness::attrs() const {
  std::string out;
  char buf[4];
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      std::snprintf(buf, sizeof buf, "%02X", cell_at(r, c).attr);
      out += buf;
    }
    out += '\n';
  }
  return out;
}

TempDrive::TempDrive() {
  char tmpl[] = "/tmp/bxdrive.XXXXXX";
  char* d = mkdtemp(tmpl);
  root_ = std::filesystem::canonical(d ? d : "/tmp");
  old_cwd_ = std::filesystem::current_path();
  std::filesystem::current_path(root_);
  // The drive is the home folder too, so that nothing a test runs writes
  // to the real one (the login file of the first run).
  home_ = std::make_unique<ScopedEnv>("HOME", root_.string());
  std::string drive_map = "C=" + root_.string();
  std::string err;
  dos::init_drives(drive_map.c_str(), nullptr, &err);
}

TempDrive::~TempDrive() {
  home_.reset();
  std::error_code ec;
  std::filesystem::current_path(old_cwd_, ec);
  std::filesystem::remove_all(root_, ec);
}

void TempDrive::write(const std::string& rel, std::string_view content) const {
  auto p = host(rel);
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

std::string TempDrive::read(const std::string& rel) const {
  std::ifstream in(host(rel), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDrive::exists(const std::string& rel) const {
  return std::filesystem::exists(host(rel));
}

}  // namespace bx::test
