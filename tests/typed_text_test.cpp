// Every place a user types text bound for the host, with words in German,
// Polish and Japanese: what reaches the disk, or the argv of the program
// the batch chain runs, is the word's UTF-8, whatever the CP437 screen can
// show of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "contacts/conman.h"
#include "core/menutable.h"
#include "files/shell.h"
#include "native/sysinfo.h"
#include "platform/child.h"
#include "platform/environment.h"
#include "platform/keys.h"
#include "run/braxolin.h"
#include "runtime/set.h"
#include "runtime/tables.h"
#include "tests/dos_fixture.h"
#include "tests/files_test_util.h"

namespace bx {
namespace {

// A program that writes its arguments, one a line, to args.out.
void args_program(const test::TempDrive& drive) {
  drive.write("args", "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.out\n");
  chmod(drive.host("args").c_str(), 0755);
}

// Runs BX_RUN.BAT through bxcmd as the batch chain does; what the program
// got. Without MENU.BAT the chain ends there rather than going round.
std::string run_batch(const test::TempDrive& drive) {
  std::filesystem::remove(drive.host("MENU.BAT"));
  ScopedEnv drives("BRAXOLIN_DRIVES", "C=" + drive.path().string());
  int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
  run_program(BX_BINARY_DIR "/bxcmd", {BX_BINARY_DIR "/bxcmd", "BX_RUN.BAT"}, {in, out});
  close(in);
  close(out);
  return drive.exists("args.out") ? drive.read("args.out") : "(nothing ran)";
}

std::string in_the_editor(const std::string& word) {
  test::FilesFixture f;
  f.drive.write("plain.txt", "x\n");  // plain ASCII
  f.h.keys({K_ENTER, 'F', K_ENTER}).typed(word).keys({K_F10, K_ESC});
  f.h.run([] { SHELL(); });
  return f.drive.read("plain.txt");
}

// A program entry of the main menu, UTILITIES button 4, with its command
// line; keys typed once it is chosen.
std::string at_a_launch(const std::string& cline, const std::function<void(test::Harness&)>& keys) {
  test::TempDrive drive;
  test::Harness h;
  set_dos_version(6, 22);
  MENU_MAKE();
  DBUSEAREA(false, MENU_TABLE);
  DBAPPEND();
  FIELDPUT("MENU", "UTILITIES");
  FIELDPUT("SHORT", "Args");
  FIELDPUT("EXEC", "C:\\ARGS");
  FIELDPUT("CLINE", cline);
  FIELDPUT("P", "N");
  DBCLOSEALL();
  args_program(drive);
  h.key(K_ENTER);
  keys(h);
  h.run([] { BRAXOLIN({"START", "UTILITIES", "4"}); });
  DBCLOSEALL();
  return run_batch(drive);
}

std::string in_the_command_line_prompt(const std::string& word) {
  return at_a_launch("$PROMPT", [&](test::Harness& h) { h.typed(word).key(K_ENTER); });
}

std::string in_the_file_name_prompt(const std::string& word) {
  // Esc leaves the file picker for typing.
  return at_a_launch("$FILE", [&](test::Harness& h) {
    h.key(K_ESC).typed(word).keys({K_ENTER, K_ENTER});
  });
}

std::string in_the_dos_command(const std::string& word) {
  test::FilesFixture f;
  args_program(f.drive);
  f.h.keys({K_TAB, 'D', K_ENTER}).type("args ").typed(word).key(K_ENTER);
  f.h.run([] { SHELL(); });
  return run_batch(f.drive);
}

std::string in_new_directory(const std::string& word) {
  test::FilesFixture f;
  f.h.keys({K_TAB, 'N', K_ENTER}).typed(word).keys({K_ENTER, K_ESC});
  f.h.run([] { SHELL(); });
  return f.drive.exists(word) ? word : "(no such folder)";
}

std::string in_the_copys_name(const std::string& word) {
  test::FilesFixture f;
  f.drive.write("src.txt", "copied");
  // The path as proposed, then a name of the user's own.
  f.h.keys({K_ENTER, 'C', K_ENTER, K_ENTER}).typed(word).keys({K_ENTER, K_ESC});
  f.h.run([] { SHELL(); });
  return f.drive.exists(word) ? word + ":" + f.drive.read(word) : "(no copy)";
}

std::string in_the_copys_path(const std::string& word) {
  test::FilesFixture f;
  f.drive.write("src.txt", "copied");
  f.drive.write(word + "/x", "");
  // Behind the proposed "C:\" the folder, then the name as proposed.
  f.h.keys({K_DOWN, K_ENTER, 'C', K_ENTER}).typed(word).keys({K_ENTER, K_ENTER, K_ESC});
  f.h.run([] { SHELL(); });
  return f.drive.exists(word + "/src.txt") ? word : "(no copy)";
}

std::string in_the_contact_file_name(const std::string& word) {
  test::TempDrive drive;
  test::Harness h;
  SET(Set::DELETED, true);
  // I/O, "Export to a file", the name over the one proposed.
  h.keys({'I', K_DOWN, K_ENTER}).typed(word + ".vcf").keys({K_ENTER, ' ', 'Q'});
  h.run(CONMAN);
  DBCLOSEALL();
  return drive.exists(word + ".vcf") ? word : "(no file)";
}

TEST(TypedText, ReachesTheHostAsUtf8) {
  const std::string words[] = {"Gr\u00fc\u00dfe", "\u0141\u00f3d\u017a", "\u65e5\u672c"};
  struct Entry {
    const char* where;
    std::function<std::string(const std::string&)> run;
    std::function<std::string(const std::string&)> want;
  } entries[] = {
      {"the editor, into a plain ASCII file", in_the_editor,
       [](const std::string& w) { return w + "x\n"; }},
      {"a launch's command-line prompt", in_the_command_line_prompt,
       [](const std::string& w) { return w + "\n"; }},
      {"a launch's file-name prompt", in_the_file_name_prompt,
       [](const std::string& w) { return w + "\n"; }},
      {"the DOS Command box", in_the_dos_command, [](const std::string& w) { return w + "\n"; }},
      {"New Directory", in_new_directory, [](const std::string& w) { return w; }},
      {"Copy's file name", in_the_copys_name, [](const std::string& w) { return w + ":copied"; }},
      {"Copy's path", in_the_copys_path, [](const std::string& w) { return w; }},
      {"the contact manager's file name", in_the_contact_file_name,
       [](const std::string& w) { return w; }},
  };
  for (const auto& e : entries)
    for (const std::string& w : words) EXPECT_EQ(e.run(w), e.want(w)) << e.where << ": " << w;
}

}  // namespace
}  // namespace bx
