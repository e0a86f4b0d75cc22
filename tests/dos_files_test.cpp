// DOS file services over the drive map: listings, the directory kit,
// whole-file reads and writes, copies, low-level files and the printer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dos/drives.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/tables.h"
#include "tests/full_disk.h"
#include "tests/harness.h"
#include "tests/pty.h"

namespace bx {
namespace {

namespace fs = std::filesystem;

using test::FullDisk;

void set_time(const fs::path& p, int year, int mon, int day, int h, int m, int s) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = mon - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  t.tm_isdst = -1;
  struct timespec ts[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
  ::utimensat(AT_FDCWD, p.c_str(), ts, 0);
}

RtError copy_error(std::string_view src, std::string_view dst) {
  try {
    CMD_COPYFILE(src, dst);
  } catch (const RtError& e) {
    return e;
  }
  return RtError(ErrorRecord{});
}

class DosFiles : public ::testing::Test {
 protected:
  test::Harness h;
  test::TempDrive drive;
};

TEST_F(DosFiles, DirectoryPatternsFiltersAndAttributes) {
  drive.write("RUN.BAT", "x");
  drive.write("notes.txt", "hello");
  drive.write("a.txt", "");
  drive.write(".profile", "p");
  drive.write("README", "r");
  drive.write("Grüße.txt", "utf");
  fs::create_directories(drive.host("Sub/deeper"));
  fs::create_directories(drive.host(".cache"));
  drive.write("Sub/inner.bat", "i");
  ::chmod(drive.host("README").c_str(), 0444);
  set_time(drive.host("notes.txt"), 1994, 8, 15, 9, 5, 7);

  auto names = [](std::string_view pattern, std::string_view filter) {
    std::string out;
    for (const auto& e : DIRECTORY(pattern, filter)) out += e.name + "=" + e.attr + " ";
    return out;
  };
  struct Case {
    const char* pattern;
    const char* filter;
    const char* want;
  } cases[] = {
      {"*.*", "", "Grüße.txt=A README=RA RUN.BAT=A a.txt=A notes.txt=A "},
      {"*.*", "D", "Grüße.txt=A README=RA RUN.BAT=A Sub=D a.txt=A notes.txt=A "},
      {"*.*", "HSD",
       ".cache=HD .profile=HA Grüße.txt=A README=RA RUN.BAT=A Sub=D a.txt=A notes.txt=A "},
      {"*.bat", "", "RUN.BAT=A "},
      {"?.TXT", "", "a.txt=A "},
      {"C:\\SUB\\*.*", "D", ".=D ..=D deeper=D inner.bat=A "},
      {"C:\\sub\\*.BAT", "D", "inner.bat=A "},
      {"C:\\NOWHERE\\*.*", "D", ""},
      {"A:\\*.*", "D", ""},  // an unmapped drive is a drive with no disk
  };
  for (const auto& c : cases)
    EXPECT_EQ(names(c.pattern, c.filter), c.want) << c.pattern << " " << c.filter;

  for (const auto& e : DIRECTORY("NOTES.TXT")) {
    EXPECT_EQ(e.size, 5);
    EXPECT_EQ(e.date, "08/15/94");
    EXPECT_EQ(e.time, "09:05:07");
  }
  EXPECT_TRUE(FILE("notes.TXT"));
  EXPECT_TRUE(FILE("*.BAT"));
  EXPECT_FALSE(FILE("SUB"));  // a folder is not a file
  EXPECT_FALSE(FILE("*.EXE"));
  EXPECT_EQ(MEMOREAD("GRÜßE.TXT"), "");  // lookup folds ASCII letters only
  EXPECT_EQ(MEMOREAD("grüße.TXT"), "utf");
}

TEST_F(DosFiles, DirectoryKitCodes) {
  fs::create_directories(drive.host("FULL"));
  drive.write("FULL/f", "x");
  fs::create_directories(drive.host("HERE"));
  ASSERT_EQ(dos::change_dir("C:\\HERE"), 0);
  struct Case {
    int (*op)(std::string_view);
    const char* path;
    int want;
  } cases[] = {
      {FT_MKDIR, "C:\\NEW", 0},  {FT_MKDIR, "C:\\NEW", 5},  {FT_MKDIR, "C:\\NO\\NEW", 3},
      {FT_MKDIR, "A:\\NEW", 3},  {FT_RMDIR, "C:\\FULL", 5}, {FT_RMDIR, "C:\\here", 16},
      {FT_RMDIR, "C:\\GONE", 3}, {FT_RMDIR, "C:\\NEW", 0},  {FT_RMDIR, "C:\\", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(c.op(c.path), c.want) << c.path;
  EXPECT_EQ(FT_MKDIR(), 99);
  EXPECT_EQ(FT_RMDIR(), 99);
  EXPECT_EQ(CURDIR(), "HERE");
  EXPECT_EQ(CURDIR("A"), "");
  EXPECT_GT(DISKSPACE(3), 0);
  EXPECT_EQ(DISKSPACE(1), 0);
}

TEST_F(DosFiles, WholeFileWritesReplaceOrLeaveTheOldFile) {
  EXPECT_EQ(MEMOREAD("MISSING.TXT"), "");
  EXPECT_EQ(FERROR(), 2);
  ASSERT_TRUE(MEMOWRIT("C:\\NOTE.TXT", "old text\r\n"));
  ::chmod(drive.host("NOTE.TXT").c_str(), 0640);
  ASSERT_TRUE(MEMOWRIT("note.txt", "new"));  // the existing file, found without regard to case
  EXPECT_EQ(drive.read("NOTE.TXT"), "new");
  EXPECT_EQ(fs::status(drive.host("NOTE.TXT")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(MEMOWRIT("C:\\NO\\NOTE.TXT", "x"));
  EXPECT_EQ(FERROR(), 3);
  {
    FullDisk full(64);
    EXPECT_FALSE(MEMOWRIT("NOTE.TXT", std::string(1000, 'x')));
    EXPECT_EQ(FERROR(), 39);
  }
  EXPECT_EQ(drive.read("NOTE.TXT"), "new");

  int hnd = FCREATE("LABEL.LBL");
  ASSERT_GE(hnd, 5);
  EXPECT_EQ(FWRITE(hnd, "abc"), 3);
  EXPECT_FALSE(drive.exists("LABEL.LBL"));  // appears whole at the close
  EXPECT_TRUE(FCLOSE(hnd));
  EXPECT_EQ(drive.read("LABEL.LBL"), "abc");
  hnd = FCREATE("LABEL.LBL");
  {
    FullDisk full(8);
    EXPECT_EQ(FWRITE(hnd, std::string(100, 'y')), 0);
  }
  EXPECT_EQ(FERROR(), 39);
  EXPECT_FALSE(FCLOSE(hnd));
  EXPECT_EQ(drive.read("LABEL.LBL"), "abc");
  EXPECT_EQ(FCREATE("C:\\NO\\X"), -1);
  EXPECT_EQ(FERROR(), 3);
  EXPECT_FALSE(FCLOSE(77));

  EXPECT_EQ(FERASE("label.lbl"), 0);
  EXPECT_EQ(FERASE("label.lbl"), -1);
  EXPECT_EQ(FERROR(), 2);
}

// A text handed over in pieces (the editor's lines) is written as one
// file: small pieces gathered, large ones as they come; on a failure the
// old file stays.
TEST_F(DosFiles, WholeFileWritesFromPieces) {
  using Put = std::function<void(std::string_view)>;
  const std::vector<std::string> pieces = {"first\r\n", std::string(100000, 'a'), "",
                                           "b",         std::string(70000, 'c'),  "end"};
  std::string whole;
  for (const auto& p : pieces) whole += p;
  auto text = [&](const Put& put) {
    for (const auto& p : pieces) put(p);
  };
  ASSERT_TRUE(MEMOWRIT("PIECES.TXT", text));
  EXPECT_EQ(drive.read("PIECES.TXT"), whole);
  {
    FullDisk full(64 * 1024);
    EXPECT_FALSE(MEMOWRIT("PIECES.TXT", [](const Put& put) {
      for (int i = 0; i < 100; ++i) put(std::string(4096, 'z'));
    }));
    EXPECT_EQ(FERROR(), 39);
  }
  EXPECT_EQ(drive.read("PIECES.TXT"), whole);
  EXPECT_FALSE(MEMOWRIT("C:\\NO\\PIECES.TXT", text));
  EXPECT_EQ(FERROR(), 3);
}

TEST_F(DosFiles, CopyCompletesOrRaisesWithTheDosCode) {
  drive.write("src.txt", "payload");
  fs::create_directories(drive.host("DEST"));
  ASSERT_TRUE(CMD_COPYFILE("SRC.TXT", "C:\\DEST\\Copy.TXT"));
  EXPECT_EQ(drive.read("DEST/Copy.TXT"), "payload");  // new names keep their spelling

  struct Case {
    const char* src;
    const char* dst;
    int gencode;
    int oscode;
  } cases[] = {
      {"NONE.TXT", "X.TXT", EG_OPEN, 2},
      {"SRC.TXT", "C:\\NO\\X.TXT", EG_CREATE, 3},
      {"SRC.TXT", "A:\\X.TXT", EG_CREATE, 21},
      {"SRC.TXT", "C:\\DEST", EG_CREATE, 5},
  };
  for (const auto& c : cases) {
    RtError e = copy_error(c.src, c.dst);
    EXPECT_EQ(e.record().gencode, c.gencode) << c.src << " " << c.dst;
    EXPECT_EQ(e.record().oscode, c.oscode) << c.src << " " << c.dst;
  }
  {
    drive.write("DEST/big.txt", "keep me");
    drive.write("big.src", std::string(100000, 'b'));
    FullDisk full(4096);
    RtError e = copy_error("BIG.SRC", "C:\\DEST\\BIG.TXT");
    EXPECT_EQ(e.record().gencode, EG_WRITE);
    EXPECT_EQ(e.record().oscode, 39);
  }
  EXPECT_EQ(drive.read("DEST/big.txt"), "keep me");

  // Onto itself under another spelling: nothing happens, so a Move that
  // erases its source only after a completed copy loses nothing.
  EXPECT_FALSE(CMD_COPYFILE("C:\\SRC.TXT", "c:\\src.TXT"));
  EXPECT_EQ(drive.read("src.txt"), "payload");

  ERRORBLOCK([](const ErrorRecord&) { return ErrorAnswer{0}; });
  EXPECT_FALSE(CMD_COPYFILE("NONE.TXT", "X.TXT"));
  ERRORBLOCK(nullptr);
}

TEST_F(DosFiles, PrinterDevice) {
  drive.write("doc.txt", "page one\f");
  drive.write("bin/lp", "#!/bin/sh\nexec /bin/cat >> \"$PRINTED\"\n");
  drive.write("bin/lpstat", "#!/bin/sh\necho \"system default destination: office\"\n");
  drive.write("bin/nolpstat", "#!/bin/sh\necho 'no system default destination'\n");
  for (const char* f : {"bin/lp", "bin/lpstat", "bin/nolpstat"})
    ::chmod(drive.host(f).c_str(), 0755);
  std::string printed = drive.host("printed.out").string();
  ScopedEnv out("PRINTED", printed.c_str());

  {
    ScopedEnv prn("BRAXOLIN_PRN", drive.host("prn.out").c_str());
    EXPECT_TRUE(ISPRINTER());
    EXPECT_TRUE(CMD_COPYFILE("DOC.TXT", "PRN"));
    EXPECT_TRUE(CMD_COPYFILE("DOC.TXT", "prn"));
    EXPECT_EQ(drive.read("prn.out"), "page one\fpage one\f");  // appended
  }
  {
    std::string cmd = "|" + drive.host("bin/lp").string() + " -d office";
    ScopedEnv prn("BRAXOLIN_PRN", cmd.c_str());
    EXPECT_TRUE(ISPRINTER());
    EXPECT_TRUE(CMD_COPYFILE("DOC.TXT", "LPT1"));
    EXPECT_EQ(drive.read("printed.out"), "page one\f");
  }
  {
    // Unset: lp when the host names a default printer.
    ScopedEnv prn("BRAXOLIN_PRN", nullptr);
    ScopedEnv path("PATH", drive.host("bin").c_str());
    EXPECT_TRUE(ISPRINTER());
    EXPECT_TRUE(CMD_COPYFILE("DOC.TXT", "PRN"));
    EXPECT_EQ(drive.read("printed.out"), "page one\fpage one\f");
    fs::rename(drive.host("bin/nolpstat"), drive.host("bin/lpstat"));
    EXPECT_FALSE(ISPRINTER());
    RtError e = copy_error("DOC.TXT", "PRN");
    EXPECT_EQ(e.record().gencode, EG_PRINT);
    EXPECT_EQ(e.record().oscode, 21);
  }
  {
    ScopedEnv prn("BRAXOLIN_PRN", "|no-such-printer-command");
    EXPECT_FALSE(ISPRINTER());
  }
}

}  // namespace
}  // namespace bx
