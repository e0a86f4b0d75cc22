#pragma once
// Headless harness: a fresh runtime on a headless terminal with a virtual
// clock, scripted keys and clicks, and the screen read back as text and
// colours. A test of a screen is a few lines:
//
//   Harness h;
//   h.keys({K_DOWN, K_ENTER});
//   h.run([] { MAINT(1, true); });
//   EXPECT_EQ(h.at(9, 30, 20), "Category Maintenance");
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/headless_terminal.h"

namespace bx {
struct RtState;
struct Shared;
class ScopedEnv;
}  // namespace bx

namespace bx::test {

// Local time in milliseconds for a date and time of day.
int64_t local_ms(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

class Harness {
 public:
  // A fresh runtime and fresh shared settings; the virtual clock starts at
  // the given local time (default Monday, 15 August 1994, 10:30:00). The
  // runtime and settings before come back when the harness ends, so that a
  // harness made inside another's test leaves the outer one's intact.
  explicit Harness(int64_t start = local_ms(1994, 8, 15, 10, 30, 0));
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  HeadlessTerminal& term() { return *term_; }

  Harness& key(int k);
  Harness& keys(std::initializer_list<int> ks);
  // Each byte of the text as one key.
  Harness& type(std::string_view text);
  // UTF-8 text as typed at a UTF-8 terminal: each character one key, its
  // CP437 code or, for one CP437 lacks, its own key code.
  Harness& typed(std::string_view utf8);
  Harness& click(int row, int col);
  // No input for this long (virtual time).
  Harness& wait(double seconds);
  // A check (or any action) run when the program next waits for input. A
  // check still queued when the harness ends fails the test: the program
  // stopped waiting before it got there.
  Harness& then(std::function<void()> fn);

  enum class End { kReturned, kScriptEnd, kExit };
  struct Outcome {
    End how = End::kReturned;
    int exit_code = 0;
  };
  // Runs a procedure until it returns, ends the program, or waits for input
  // that the script does not hold.
  Outcome run(const std::function<void()>& proc);

  // The live screen cells (as the program last drew them).
  std::string row(int r) const;                 // UTF-8
  std::string at(int r, int c, int len) const;  // UTF-8
  uint8_t attr(int r, int c) const;
  unsigned char ch(int r, int c) const;  // CP437 code
  std::string text() const;              // 25 lines
  std::string attrs() const;             // 25 lines of hex attribute pairs
  std::string dump() const { return text() + attrs(); }

 private:
  HeadlessTerminal* term_;
  std::unique_ptr<RtState> outer_runtime_;
  std::unique_ptr<Shared> outer_shared_;
  int checks_queued_ = 0;
  int checks_run_ = 0;
};

// A temporary folder mapped as drive C: and made the working directory for
// the test's lifetime.
class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  const std::filesystem::path& path() const { return root_; }
  // Host path of a name below the drive's root.
  std::filesystem::path host(const std::string& rel) const { return root_ / rel; }
  void write(const std::string& rel, std::string_view content) const;
  std::string read(const std::string& rel) const;
  bool exists(const std::string& rel) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path old_cwd_;
  std::unique_ptr<ScopedEnv> home_;
};

}  // namespace bx::test
