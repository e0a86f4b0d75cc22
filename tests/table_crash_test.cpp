// The process killed in the middle of an action that changes a table: each
// action runs in a child process that dies before its n-th write to the
// table file, for every n, and the table is then read by the engine and by
// Python's dbfread. Each must see the table as it was before the action or
// as it is after it, never a mix.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "contacts/conman.h"
#include "contacts/contact_cli.h"
#include "contacts/lab.h"
#include "contacts/labeldef.h"
#include "maint/maint.h"
#include "platform/environment.h"
#include "platform/hostfile.h"
#include "runtime/dbf_table.h"
#include "runtime/keyboard.h"
#include "runtime/table_change.h"
#include "tests/key_lists.h"
#include "tests/maint_fixture.h"
#include "tests/pty.h"

namespace bx {
namespace {

using test::typed;
using test::operator+;

struct Action {
  const char* name;
  const char* table;
  std::function<void(test::Harness&)> run;  // in the child, with the menu table open
};

class TableCrash : public test::MenuTableTest {
 protected:
  void TearDown() override {
    dbf::set_write_hook(nullptr);
    bx::set_replace_hook(nullptr);
    MenuTableTest::TearDown();
  }

  // Puts the files back as they were before the action and opens the menu
  // table as the start-up does.
  void restore(const std::vector<std::pair<std::string, std::string>>& files) {
    DBCLOSEALL();
    for (const auto& [name, bytes] : files) drive.write(name, bytes);
    ASSERT_TRUE(MENU_OPEN());
  }

  // Runs the action in a child process that is killed before its
  // kill_at-th write to a table (0: never; the child then ends without
  // closing anything). The number of writes it made, or -1 when killed.
  int run_child(const Action& a, int kill_at) {
    ::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      int writes = 0;
      dbf::set_write_hook([&writes, kill_at] {
        if (++writes == kill_at) ::raise(SIGKILL);
      });
      a.run(h);
      ::_exit(writes);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    DBCLOSEALL();
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  }

  // The table as the engine reads it: every record with its deletion mark.
  static std::string engine_view(const std::string& table) {
    DBSELECTAR(5);
    if (!DBUSEAREA(false, table, {}, false, true)) return "cannot open";
    std::string out;
    for (long r = 1; r <= LASTREC(); ++r) {
      DBGOTO(r);
      out += DELETED() ? "*" : " ";
      for (int i = 1; i <= static_cast<int>(DBSTRUCT().size()); ++i) out += TRIM(FIELDGET(i)) + "|";
      out += "\n";
    }
    DBCLOSEARE();
    DBSELECTAR(1);
    return out;
  }

  // The table as dbfread reads it: the live records, then the deleted ones.
  std::string dbfread_view(const std::string& table) {
    drive.write("view.py",
                "import sys, dbfread\n"
                "t = dbfread.DBF(sys.argv[1], load=True)\n"
                "for r in t.records: print('|'.join(r.values()))\n"
                "for r in t.deleted: print('*' + '|'.join(r.values()))\n");
    std::string cmd = "/usr/bin/python3 " + drive.host("view.py").string() + " " +
                      drive.host(table).string() + " > " + drive.host("view.txt").string() +
                      " 2>&1";
    int rc = std::system(cmd.c_str());
    return (rc == 0 ? "" : "failed: ") + drive.read("view.txt");
  }

  // Kills the action between every pair of its writes (and before the
  // first); returns the number of kill points tried.
  int crash_everywhere(const Action& a, const std::vector<std::string>& extra_files) {
    SCOPED_TRACE(a.name);
    std::vector<std::pair<std::string, std::string>> before;
    for (const std::string& f : extra_files) before.emplace_back(f, drive.read(f));
    before.emplace_back(MENU_TABLE, drive.read(MENU_TABLE));
    restore(before);
    DBCLOSEALL();
    const std::string want_before = engine_view(a.table);
    const std::string read_before = dbfread_view(a.table);

    restore(before);
    int writes = run_child(a, 0);
    EXPECT_GT(writes, 0);
    const std::string want_after = engine_view(a.table);
    const std::string read_after = dbfread_view(a.table);
    EXPECT_NE(want_after, want_before) << "the action changed nothing";

    for (int k = 1; k <= writes; ++k) {
      SCOPED_TRACE("killed before write " + std::to_string(k));
      restore(before);
      EXPECT_EQ(run_child(a, k), -1);
      std::string seen = engine_view(a.table);
      EXPECT_TRUE(seen == want_before || seen == want_after) << seen;
      std::string read = dbfread_view(a.table);
      EXPECT_TRUE(read == read_before || read == read_after) << read;
    }
    restore(before);
    return writes + 1;
  }
};

TEST_F(TableCrash, EveryActionLeavesItsTableBeforeOrAfter) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Python's dbfread is missing (Debian package python3-dbfread)";
  // A contact table with two cards beside the menu table.
  h.key('Q');
  h.run(CONMAN);
  h.key('A').type("Bob Best").key(K_F10).key('Q');
  h.run(CONMAN);
  // And a table with a row marked deleted, to pack.
  DBSELECTAR(3);
  ASSERT_TRUE(DBCREATE("PEOPLE", {{"NAME", 'C', 10, 0}}));
  ASSERT_TRUE(DBUSEAREA(false, "PEOPLE"));
  for (const char* name : {"Ann", "Bob", "Cy"}) {
    DBAPPEND();
    FIELDPUT("NAME", name);
  }
  DBGOTO(2);
  DBDELETE();
  DBCLOSEALL();

  // Three contacts to import, with the screen and from the command line.
  drive.write("NEW.CSV", "NAME,COMPANY,HOMEPHONE\nAnn Lee,Acme,503-555-0100\nBo Yu,,\nCy,Co,\n");

  auto maint_on = [](const char* row, std::vector<int> keys) {
    return [row, keys](test::Harness& h) {
      for (int k : keys) h.key(k);
      h.run([row] {
        DBCLEARFIL();
        for (DBGOTOP(); !DBEOF() && ALLTRIM(FIELDGET("SHORT")) != row; DBSKIP()) {
        }
        MAINT(static_cast<int>(RECNO()));
      });
    };
  };
  auto contacts = [](std::vector<int> keys) {
    return [keys](test::Harness& h) {
      for (int k : keys) h.key(k);
      h.key('Q');
      h.run(CONMAN);
    };
  };
  const std::vector<Action> actions = {
      {"program added", MENU_TABLE,
       maint_on("DATE", typed("A") + typed("Chess") + std::vector<int>{K_ENTER} +
                            typed("Play chess") + std::vector<int>{K_ENTER, K_ENTER, K_ESC} +
                            typed("C:\\CHESS.EXE") + std::vector<int>{K_F10})},
      {"program edited", MENU_TABLE,
       maint_on("DATE", typed("E") + std::vector<int>{K_ENTER} + typed("Another text") +
                            std::vector<int>{K_F10})},
      {"program deleted", MENU_TABLE, maint_on("DATE", typed("DY"))},
      {"category deleted", MENU_TABLE, maint_on("DOS Functions", typed("DYY"))},
      {"contact added", "CONTACT.DBF",
       contacts(typed("A") + typed("Ann Lee") + std::vector<int>{K_ENTER} + typed("Acme") +
                std::vector<int>{K_F10})},
      {"contact edited", "CONTACT.DBF",
       contacts(typed("E") + typed("Cy Crane") + std::vector<int>{K_ENTER} + typed("Crane Co") +
                std::vector<int>{K_F10})},
      {"contact deleted", "CONTACT.DBF", contacts(typed("DY"))},
      {"contacts imported (command line)", "CONTACT.DBF",
       [this](test::Harness&) {
         setenv("BRAXOLIN_DRIVES", ("C=" + drive.path().string()).c_str(), 1);
         std::ostringstream out, err;
         contacts_command({"--import-contacts", drive.host("NEW.CSV").string()}, out, err);
       }},
      {"contacts imported (I/O dialog)", "CONTACT.DBF",
       contacts(typed("I") + std::vector<int>{K_ENTER} + typed("NEW.CSV") +
                std::vector<int>{K_ENTER, ' '})},
      {"table packed", "PEOPLE.DBF",
       [](test::Harness&) {
         DBSELECTAR(2);
         if (DBUSEAREA(false, "PEOPLE")) CMD_DBPACK();
       }},
  };
  for (const Action& a : actions) {
    int tried = crash_everywhere(a, {"CONTACT.DBF", "PEOPLE.DBF"});
    std::printf("[ kills    ] %s: %d points\n", a.name, tried);
  }
}

// The label definition lives while the labels print: written before,
// erased after. Killed at every file operation of a printing (each write to
// a table, each step of a file's replacement), the label manager leaves
// LABEL.LBL as it was, whole and new, or erased again; a link planted in its
// place is never written through, and the next start finds no temporary
// file left.
TEST_F(TableCrash, LabelsPrintingLeavesTheDefinitionOldOrNewAtEveryKill) {
  namespace fs = std::filesystem;
  ScopedEnv prn{"BRAXOLIN_PRN", drive.host("PRN.OUT").c_str()};
  h.key('Q').run(LAB);  // makes LABELS.DBF with its sample
  const fs::path outside = drive.path().string() + ".outside";
  const std::string fresh = label_definition(1);
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string old;  // LABEL.LBL as it was ("" when absent)
  } cases[] = {
      {"no definition", [] {}, ""},
      {"an old definition", [&] { drive.write("LABEL.LBL", label_definition(3)); },
       label_definition(3)},
      {"a link", [&] { fs::create_symlink(outside, drive.host("LABEL.LBL")); }, "outside"},
  };
  auto print_in_child = [&](int kill_at) {
    ::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      int ops = 0;
      auto count = [&ops, kill_at] {
        if (++ops == kill_at) ::raise(SIGKILL);
      };
      dbf::set_write_hook(count);
      bx::set_replace_hook([count](std::string_view, const std::string&) { count(); });
      h.keys({'L', K_ENTER, 'Q'}).run(LAB);
      DBCLOSEALL();
      ::_exit(ops);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reset = [&] {
      fs::remove(drive.host("LABEL.LBL"));
      std::ofstream(outside) << "outside";
      c.plant();
    };
    reset();
    int ops = print_in_child(0);
    ASSERT_GT(ops, 0);
    EXPECT_NE(drive.read("PRN.OUT").find("Dana Whitfield"), std::string::npos);
    for (int k = 1; k <= ops; ++k) {
      SCOPED_TRACE("killed at file operation " + std::to_string(k));
      reset();
      EXPECT_EQ(print_in_child(k), -1);
      std::string seen = drive.exists("LABEL.LBL") ? drive.read("LABEL.LBL") : "";
      EXPECT_TRUE(seen == c.old || seen == fresh || seen.empty()) << seen.size() << " bytes";
      std::ifstream in(outside);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
      bx::sweep_noted_temporaries();
      for (const auto& e : fs::directory_iterator(drive.path()))
        EXPECT_FALSE(bx::is_temp_name(e.path().filename().string())) << e.path();
    }
  }
  fs::remove(outside);
}

}  // namespace
}  // namespace bx
