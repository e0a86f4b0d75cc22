// The bxcmd executable itself, run as a child: its options, the batch file
// named on its command line, and the name "menu".
#include <gtest/gtest.h>

#include "dos/command_line.h"
#include "platform/child.h"
#include "tests/dos_fixture.h"

namespace bx {
namespace {

TEST(BxcmdApp, CommandLineAndTheMenuName) {
  struct Case {
    const char* what;
    std::string program;  // below the drive, or absolute
    std::vector<std::string> args;
    std::string drives;  // BRAXOLIN_DRIVES; empty: the temporary drive
    std::string out;
    int status;
    bool menu_bat = true;     // C:\MENU.BAT is there
    bool start_only = false;  // out is only how the output starts
  } cases[] = {
      {"version", BX_BINARY_DIR "/bxcmd", {"--version"}, "", "bxcmd " BX_VERSION "\n", 0},
      {"version of menu", BX_BINARY_DIR "/menu", {"--version"}, "", "menu " BX_VERSION "\n", 0},
      {"help of menu names menu", BX_BINARY_DIR "/menu", {"-h"}, "", "Usage: menu ", 0, true, true},
      {"unknown option",
       BX_BINARY_DIR "/bxcmd",
       {"-x", "T.BAT"},
       "",
       "bxcmd: unknown option -x\nUsage: bxcmd ",
       2,
       true,
       true},
      {"unknown option of menu",
       BX_BINARY_DIR "/menu",
       {"--bogus"},
       "",
       "menu: unknown option --bogus\nUsage: menu ",
       2,
       true,
       true},
      {"menu runs C:\\MENU.BAT", BX_BINARY_DIR "/menu", {"ONE", "2"}, "", "MENU ONE 2\n", 0},
      {"the name in any case", "MENU", {"two words"}, "", "MENU \"two words\"\n", 0},
      {"menu before braxolin made MENU.BAT",
       BX_BINARY_DIR "/menu",
       {},
       "",
       "Bad command or file name\nNo C:\\MENU.BAT (@/MENU.BAT): run braxolin in the folder "
       "that is to hold the menu first.\n",
       1,
       false},
      {"a batch file by host name",
       BX_BINARY_DIR "/bxcmd",
       {"T.BAT", "a", "b c"},
       "",
       "a \"b c\"\n",
       0},
      {"a batch file the DOS way", BX_BINARY_DIR "/bxcmd", {"t", "x"}, "", "x\n", 0},
      {"no such batch file", BX_BINARY_DIR "/bxcmd", {"NOPE"}, "", "Bad command or file name\n", 1},
      {"outside every drive", BX_BINARY_DIR "/bxcmd", {"T.BAT"}, "C=/nonexistent/bx", "", 1},
  };
  for (const auto& c : cases) {
    test::DosFixture f;
    if (c.menu_bat) f.batch("MENU.BAT", {"@ECHO %0 %1 %2"});
    f.batch("T.BAT", {"@ECHO %1 %2"});
    std::filesystem::create_symlink(BX_BINARY_DIR "/bxcmd", f.drive.host("MENU"));
    f.program("both", "exec \"$@\" 2>&1");
    ScopedEnv drives("BRAXOLIN_DRIVES",
                     c.drives.empty() ? "C=" + f.drive.path().string() : c.drives);
    std::string program = c.program[0] == '/' ? c.program : f.drive.host(c.program).string();
    std::vector<std::string> argv{f.drive.host("both").string(), program};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(bx::run_program(argv[0], argv, {f.con.in, f.con.out}), c.status) << c.what;
    if (c.drives.empty()) {
      std::string out = c.out;
      if (size_t at = out.find('@'); at != std::string::npos)
        out.replace(at, 1, f.drive.path().string());
      EXPECT_EQ(c.start_only ? f.output().substr(0, out.size()) : f.output(), out) << c.what;
    } else {
      EXPECT_NE(f.output().find(f.drive.path().string()), std::string::npos) << f.output();
      EXPECT_NE(f.output().find("BRAXOLIN_DRIVES"), std::string::npos) << f.output();
    }
  }
}

TEST(BxcmdApp, NoHomeAndNoDriveMapStopsBeforeWritingAnything) {
  for (const char* program : {BX_BINARY_DIR "/braxolin", BX_BINARY_DIR "/menu"}) {
    test::DosFixture f;
    f.program("bare", "exec env -u HOME -u BRAXOLIN_DRIVES \"$@\" 2>&1");
    std::vector<std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(f.drive.path()))
      before.push_back(e.path().filename().string());
    std::vector<std::string> argv{f.drive.host("bare").string(), program};
    EXPECT_EQ(bx::run_program(argv[0], argv, {f.con.in, f.con.out}), 1) << program;
    EXPECT_NE(f.output().find("Neither HOME nor BRAXOLIN_DRIVES is set"), std::string::npos)
        << f.output();
    std::vector<std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(f.drive.path()))
      after.push_back(e.path().filename().string());
    EXPECT_EQ(after, before) << program;
  }
}

}  // namespace
}  // namespace bx
