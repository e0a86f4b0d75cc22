// Crash safety: a child process does one save (a pack of the menu table, a
// configuration save, a contact save, a large copy) and is killed with
// SIGKILL at a random moment of it, again and again. After each kill every
// file must be its old or its new version whole, no temporary file may stay
// once the folder is used again, and the next start of the menu must work.
//
//   bx_crash_loop [kills per action] [seed]
//
// Prints the figures and exits 1 at the first file that is neither.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/menutable.h"
#include "dos/drives.h"
#include "native/sysinfo.h"
#include "platform/hostfile.h"
#include "run/braxolin.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/strings.h"
#include "runtime/tables.h"
#include "tests/harness.h"

namespace fs = std::filesystem;
using namespace bx;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void spill(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "crash loop: FAIL: %s\n", what.c_str());
  std::exit(1);
}

// One action: its files, how to set up the old state, and the save itself.
struct Action {
  const char* name;
  std::vector<std::string> files;  // checked after each kill
  std::function<void()> prepare;   // the old state, in the parent
  std::function<void()> before;    // in the child, before the moment of danger
  std::function<void()> save;      // in the child: the action
};

// The menu table with many programs, half of them marked deleted.
void make_menu_table() {
  DBCLOSEALL();
  fs::remove("BRAXOLIN.DEF");
  fs::remove("BRAXOLIN.PTR");
  MENU_MAKE();
  DBUSEAREA(false, MENU_TABLE);
  for (int i = 0; i < 3000; ++i) {
    DBAPPEND();
    FIELDPUT("MENU", "UTILITIES");
    FIELDPUT("SHORT", "Tool " + std::to_string(i));
    FIELDPUT("EXEC", "C:\\TOOLS\\T" + std::to_string(i) + ".EXE");
    FIELDPUT("CLINE", std::string(100, static_cast<char>('a' + i % 26)));
    FIELDPUT("LONG", "A program of the crash test");
    if (i % 2) DBDELETE();
  }
  DBCLOSEALL();
}

const DbStruct kContact = {{"NAME", 'C', 40, 0}, {"COMPANY", 'C', 40, 0}, {"ADDRESS", 'C', 60, 0},
                           {"CITY", 'C', 30, 0}, {"PHONE", 'C', 20, 0},   {"NOTES", 'C', 200, 0}};

void make_contacts() {
  DBCLOSEALL();
  fs::remove("CONTACT.DBF");
  DBCREATE("CONTACT.DBF", kContact);
  DBUSEAREA(false, "CONTACT.DBF");
  for (int i = 0; i < 500; ++i) {
    DBAPPEND();
    for (const auto& f : kContact) FIELDPUT(f.name, f.name + " old " + std::to_string(i));
  }
  DBCLOSEALL();
}

std::string config_text(const char* blankmess) {
  return std::string("LASTDRIVE = C\r\nDCLICK = Y\r\nBLANKTIME = 5\r\nBLANKMESS = ") + blankmess +
         "\r\nPORT = 0\r\nMODEMINIT = ATM1\r\nCLOCKSIZE = L\r\n" + std::string(3000, ' ') + "\r\n";
}

// The next start, in a process of its own (as every start is): the
// start-up of the menu on the drive, then Esc and Y.
int next_start(const char* dir) {
  if (::chdir(dir) != 0) return 1;
  std::string error;
  if (!dos::init_drives(("C=" + std::string(dir)).c_str(), nullptr, &error)) return 1;
  test::Harness h;
  set_dos_version(6, 22);
  h.term().set_idle_limit_ms(200);
  ERRORBLOCK(
      [](const ErrorRecord& r) -> ErrorAnswer { fail("the next start raised " + error_text(r)); });
  h.key(27).key('y');
  test::Harness::Outcome out = h.run([] { BRAXOLIN({"START"}); });
  DBCLOSEALL();
  if (out.how != test::Harness::End::kExit || out.exit_code != 0)
    fail("the next start did not reach the menu and quit");
  if (!h.term().script_empty()) fail("the next start left keys unread");
  return 0;
}

void next_start_works(const char* self) {
  pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    std::string dir = fs::current_path().string();
    ::execl(self, self, "next-start", dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(4);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the next start failed");
}

struct Figures {
  int kills = 0;       // children killed during the action
  int completed = 0;   // children that finished before the kill came
  int checked = 0;     // file checks after a kill
  int old_files = 0;   // files found as before the action
  int new_files = 0;   // files found as after it
  int temps_left = 0;  // named temporaries seen right after a kill
};

int temps_in(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (bx::is_temp_name(e.path().filename().string())) ++n;
  return n;
}

// Runs the child: before(), one byte on the pipe, save(), exit.
pid_t start_child(const Action& a, int ready[2]) {
  pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    ::close(ready[0]);
    a.before();
    char c = 1;
    if (::write(ready[1], &c, 1) != 1) ::_exit(3);
    a.save();
    DBCLOSEALL();
    ::_exit(0);
  }
  ::close(ready[1]);
  return pid;
}

// The old and the new bytes of each file, and the time the save takes.
struct Versions {
  std::vector<std::string> before, after;
  double seconds = 0;
};

Versions measure(const Action& a) {
  Versions v;
  a.prepare();
  for (const auto& f : a.files) v.before.push_back(slurp(f));
  int ready[2];
  if (::pipe(ready) != 0) fail("pipe");
  pid_t pid = start_child(a, ready);
  char c;
  if (::read(ready[0], &c, 1) != 1) fail(std::string(a.name) + ": the child never got ready");
  auto t0 = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(pid, &status, 0);
  v.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ::close(ready[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    fail(std::string(a.name) + ": the save failed without a kill");
  for (const auto& f : a.files) v.after.push_back(slurp(f));
  for (size_t i = 0; i < a.files.size(); ++i)
    if (v.before[i] == v.after[i]) fail(std::string(a.name) + ": the save changed nothing");
  return v;
}

void kill_loop(const Action& a, int rounds, std::mt19937& rng, Figures& fig, const char* self) {
  Versions v = measure(a);
  std::uniform_int_distribution<long> delay(0, static_cast<long>(v.seconds * 1.2e6) + 1);
  for (int round = 0; round < rounds; ++round) {
    a.prepare();
    int ready[2];
    if (::pipe(ready) != 0) fail("pipe");
    pid_t pid = start_child(a, ready);
    char c;
    if (::read(ready[0], &c, 1) != 1) fail(std::string(a.name) + ": the child never got ready");
    ::usleep(static_cast<useconds_t>(delay(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(ready[0]);
    if (WIFSIGNALED(status))
      ++fig.kills;
    else
      ++fig.completed;
    for (size_t i = 0; i < a.files.size(); ++i) {
      std::string now = slurp(a.files[i]);
      ++fig.checked;
      if (now == v.before[i])
        ++fig.old_files;
      else if (now == v.after[i])
        ++fig.new_files;
      else
        fail(std::string(a.name) + ": " + a.files[i] + " is neither old nor new after kill " +
             std::to_string(round + 1));
    }
    fig.temps_left += temps_in(".");
    next_start_works(self);
    if (temps_in(".") != 0)
      fail(std::string(a.name) + ": a temporary file stayed after the next start");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "next-start") return next_start(argv[2]);
  std::string self = fs::canonical("/proc/self/exe").string();
  int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
  unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : std::random_device{}();
  std::mt19937 rng(seed);
  test::TempDrive drive;
  test::Harness setup;
  ERRORBLOCK([](const ErrorRecord& r) -> ErrorAnswer { fail("setup raised " + error_text(r)); });
  make_menu_table();
  std::string menu_table = slurp("BRAXOLIN.DEF");
  make_contacts();
  std::string contacts = slurp("CONTACT.DBF");
  std::string big(8 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 2654435761u >> 24);
  spill("BIG.SRC", big);
  std::string old_copy(3 << 20, 'o');
  ERRORBLOCK(nullptr);

  auto child_errors = [] { ERRORBLOCK([](const ErrorRecord&) -> ErrorAnswer { ::_exit(2); }); };
  std::vector<Action> actions = {
      {"pack of the menu table",
       {"BRAXOLIN.DEF"},
       [&] { spill("BRAXOLIN.DEF", menu_table); },
       [&] {
         child_errors();
         DBUSEAREA(false, MENU_TABLE);
       },
       [] { CMD_DBPACK(); }},
      {"configuration save",
       {"BRAXOLIN.CFG"},
       [] { spill("BRAXOLIN.CFG", config_text("old message")); },
       child_errors,
       [] { MEMOWRIT_OWN("BRAXOLIN.CFG", config_text("new message")); }},
      {"contact save",
       {"CONTACT.DBF"},
       [&] { spill("CONTACT.DBF", contacts); },
       [&] {
         child_errors();
         DBUSEAREA(false, "CONTACT.DBF");
         DBGOTO(250);
       },
       // One field: a save of several fields is several writes of the
       // table engine, which is not yet one change as a whole.
       [] {
         FIELDPUT("NOTES", "NOTES new");
         DBCOMMIT();
       }},
      {"large copy",
       {"BIG.DST"},
       [&] { spill("BIG.DST", old_copy); },
       child_errors,
       [] { FILECOPY("BIG.SRC", "BIG.DST"); }},
  };

  Figures all;
  for (const auto& a : actions) {
    Figures fig;
    kill_loop(a, rounds, rng, fig, self.c_str());
    std::printf("%-24s kills %3d  finished first %3d  files checked %3d: %d old, %d new, 0 lost\n",
                a.name, fig.kills, fig.completed, fig.checked, fig.old_files, fig.new_files);
    all.kills += fig.kills;
    all.completed += fig.completed;
    all.checked += fig.checked;
    all.temps_left += fig.temps_left;
  }
  std::printf(
      "crash loop (seed %u): %d kills during a save, %d saves finished first, %d files checked, "
      "none lost; %d named temporaries seen after a kill, all gone after the next start\n",
      seed, all.kills, all.completed, all.checked, all.temps_left);
  return 0;
}
