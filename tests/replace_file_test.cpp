// Whole-file replacement: temporary names that fit beside any name, nothing
// left behind by a writer that dies, stale temporaries swept and never
// listed, and symbolic links followed for a user's file but replaced for
// the system's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dos/files.h"
#include "platform/hostfile.h"
#include "runtime/files.h"
#include "tests/harness.h"

namespace bx {
namespace {

namespace fs = std::filesystem;

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

void age(const fs::path& p, int seconds) {
  struct timespec ts[2];
  ::clock_gettime(CLOCK_REALTIME, &ts[0]);
  ts[0].tv_sec -= seconds;
  ts[1] = ts[0];
  ::utimensat(AT_FDCWD, p.c_str(), ts, AT_SYMLINK_NOFOLLOW);
}

class ReplaceFiles : public ::testing::Test {
 protected:
  test::Harness h;
  test::TempDrive drive;
};

TEST_F(ReplaceFiles, NamesOfTheLongestLengthAreWrittenCopiedAndMoved) {
  const std::string longest(251, 'n');
  const std::string a = longest + ".TXT", b = longest + ".BAK";
  ASSERT_EQ(a.size(), 255u);
  ASSERT_TRUE(MEMOWRIT(a, "first")) << FERROR();
  ASSERT_TRUE(MEMOWRIT(a, "second")) << FERROR();  // over an existing file
  EXPECT_EQ(drive.read(a), "second");
  fs::create_directory(drive.host("SUB"));
  ASSERT_TRUE(FILECOPY(a, "C:\\SUB\\" + b)) << FERROR();
  EXPECT_EQ(drive.read("SUB/" + b), "second");
  ASSERT_TRUE(CMD_COPYFILE("C:\\SUB\\" + b, a));
  EXPECT_EQ(names_in(drive.path()), (std::set<std::string>{a, "SUB"}));
}

TEST_F(ReplaceFiles, AWriterKilledBeforeTheRenameLeavesNothing) {
  drive.write("TABLE.DBF", "old");
  auto before = names_in(drive.path());
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    bx::ReplaceFile out;
    if (out.begin(drive.host("TABLE.DBF").string()) == 0) out.write(std::string(100000, 'x'));
    ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(names_in(drive.path()), before);
  EXPECT_EQ(drive.read("TABLE.DBF"), "old");
}

// A copy killed at each step of replacing its target: the target is old or
// new, and no hidden file stays in the destination. A new target is never
// under another name; one that replaces a file may be, for a moment, and
// the next start removes it wherever it is.
TEST_F(ReplaceFiles, ACopyKilledAtAnyStepLeavesNoHiddenFileInItsDestination) {
  const std::string data(300000, 'n');
  drive.write("SRC.DAT", data);
  fs::create_directory(drive.host("DEST"));
  for (bool existing : {false, true}) {
    for (const char* stage : {"begun", "written", "linked", "renamed"}) {
      SCOPED_TRACE(std::string(existing ? "over a file, " : "new file, ") + "killed at " + stage);
      fs::remove(drive.host("DEST/COPY.DAT"));
      if (existing) drive.write("DEST/COPY.DAT", "old");
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        std::string at = stage;
        bx::set_replace_hook([at](std::string_view s, const std::string&) {
          if (s == at) ::raise(SIGKILL);
        });
        FILECOPY("C:\\SRC.DAT", "C:\\DEST\\COPY.DAT");
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      bool killed = WIFSIGNALED(status);
      // A new file never passes through "linked".
      EXPECT_EQ(killed, existing || std::string(stage) != "linked");
      std::string seen = drive.read("DEST/COPY.DAT");
      EXPECT_TRUE(seen == data || seen == (existing ? "old" : "")) << seen.size();
      std::set<std::string> want{"COPY.DAT"};
      if (!existing && seen.empty()) want.clear();
      if (!existing) {
        EXPECT_EQ(names_in(drive.host("DEST")), want);
      }
      bx::sweep_noted_temporaries();
      EXPECT_EQ(names_in(drive.host("DEST")), want);
    }
  }
}

TEST_F(ReplaceFiles, StaleTemporariesAreSweptAndNeverListed) {
  struct Case {
    const char* name;
    int age_seconds;
    bool locked;
    bool swept;
  } cases[] = {
      {".bxtmp.Ab3dE9", 3600, false, true},  // left by a killed run
      {".bxtmp.Zz0000", 3600, true, false},  // still being written
      {".bxtmp.fresh1", -60, false, false},  // newer than this run
      {".bxtmp.short", 3600, false, false},  // not one of ours by its name
      {".report.txt.Ab3dE9", 3600, false, false},
  };
  fs::create_directory(drive.host("DIR"));
  std::vector<int> locks;
  for (const auto& c : cases) {
    fs::path p = drive.host(std::string("DIR/") + c.name);
    int fd = ::open(p.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    age(p, c.age_seconds);
    if (c.locked) {
      ::flock(fd, LOCK_EX);
      locks.push_back(fd);
    } else {
      ::close(fd);
    }
  }
  for (const auto& it : DIRECTORY("C:\\DIR\\*.*", "H"))
    EXPECT_FALSE(bx::is_temp_name(it.name)) << it.name;

  ASSERT_TRUE(MEMOWRIT("C:\\DIR\\NOTE.TXT", "x"));  // the first write in the folder sweeps it
  for (const auto& c : cases)
    EXPECT_EQ(drive.exists(std::string("DIR/") + c.name), !c.swept) << c.name;
  for (int fd : locks) ::close(fd);
}

TEST_F(ReplaceFiles, LinksAreFollowedForUsersFilesAndReplacedForOurOwn) {
  fs::path outside = drive.path().parent_path() / (drive.path().filename().string() + ".outside");
  struct Case {
    const char* what;
    bool own;
    std::function<bool()> write;
    const char* name;
  } cases[] = {
      {"user file", false, [] { return MEMOWRIT("LINKED.TXT", "new"); }, "LINKED.TXT"},
      {"own file", true, [] { return MEMOWRIT_OWN("BX_RUN.BAT", "new"); }, "BX_RUN.BAT"},
      {"low-level file", true,
       [] {
         int hnd = FCREATE("LABEL.LBL");
         return hnd >= 0 && FWRITE(hnd, "new") == 3 && FCLOSE(hnd);
       },
       "LABEL.LBL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(outside) << "outside";
    fs::create_symlink(outside, drive.host(c.name));
    ASSERT_TRUE(c.write());
    EXPECT_EQ(fs::is_symlink(drive.host(c.name)), !c.own);
    EXPECT_EQ(drive.read(c.name), "new");
    std::ifstream in(outside);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, c.own ? "outside" : "new");
    fs::remove(drive.host(c.name));
  }
  fs::remove(outside);
}

}  // namespace
}  // namespace bx
