// Every place in the program's sources that writes a file, listed with what
// it writes and how: a new writer, or one more call of a listed one, fails
// here until it is listed, so that none can slip past the whole-file
// writer unseen. A file the system owns is written so that a link planted
// in its place is replaced, never written through.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace bx {
namespace {

namespace fs = std::filesystem;

enum class Kind {
  kOwn,      // a file of the system's, replaced whole; a link there is replaced
  kUsers,    // a file the user named or keeps, replaced whole; a link is followed
  kInPlace,  // written in place on purpose (see why)
  kStream,   // a device or a stream the user named (the printer, "> file")
  kScratch,  // in a folder of its own that the run made, where no link can be
  kWriter,   // the whole-file writer itself
};

struct Writer {
  const char* file;
  const char* call;
  int count;
  Kind kind;
  const char* what;
};

// clang-format off
const Writer kWriters[] = {
    {"platform/hostfile.cpp", "O_TMPFILE", 1, Kind::kWriter, "the unnamed temporary file"},
    {"platform/hostfile.cpp", "mkostemp", 1, Kind::kWriter, "a named one where the host has no unnamed files"},
    {"platform/hostfile.cpp", "linkat", 2, Kind::kWriter, "the temporary file named"},
    {"platform/hostfile.cpp", "symlink", 1, Kind::kWriter, "the note of a named temporary file"},
    {"platform/hostfile.cpp", "rename", 1, Kind::kWriter, "the temporary file renamed over the target"},
    {"platform/hostfile.cpp", "write_at", 1, Kind::kWriter, "HostFile, the open file of the tables"},
    {"platform/hostfile.cpp", "truncate", 1, Kind::kWriter, "HostFile"},
    {"platform/hostfile.cpp", "ftruncate", 1, Kind::kWriter, "HostFile"},
    {"platform/hostfile.h", "write_at", 1, Kind::kWriter, "HostFile"},
    {"platform/hostfile.h", "truncate", 1, Kind::kWriter, "HostFile"},
    {"platform/child.cpp", "O_CREAT", 1, Kind::kStream, "\"> file\" and \">> file\" of a batch line"},
    {"platform/child.cpp", "O_TRUNC", 1, Kind::kStream, "\"> file\" of a batch line"},
    {"platform/child.cpp", "O_APPEND", 1, Kind::kStream, "\">> file\" of a batch line"},
    {"dos/files.cpp", "write_at", 2, Kind::kInPlace,
     "overwrite_in_place: BX_RUN.BAT when the disk is too full to replace it (O_NOFOLLOW)"},
    {"dos/files.cpp", "truncate", 3, Kind::kInPlace, "overwrite_in_place"},
    {"dos/login_start.cpp", "replace_file", 1, Kind::kUsers, "the login file ~/.profile"},
    {"dos/printer.cpp", "O_CREAT", 1, Kind::kStream, "the printer as a file (BRAXOLIN_PRN)"},
    {"dos/printer.cpp", "O_APPEND", 1, Kind::kStream, "the printer as a file (BRAXOLIN_PRN)"},
    {"command/dosbox.cpp", "ofstream", 1, Kind::kScratch, "DOSBox's configuration"},
    {"command/batch.cpp", "mkostemp", 1, Kind::kScratch,
     "what a pipe hands a DOS program from a command run in the interpreter (unlinked at once)"},
    {"command/dosbox.cpp", "O_CREAT", 1, Kind::kScratch, "DOSBox's log"},
    {"command/dosbox.cpp", "O_TRUNC", 1, Kind::kScratch, "DOSBox's log"},
    {"engine/int21_files.cpp", "O_CREAT", 1, Kind::kInPlace, "a DOS program's own files, as DOS wrote them"},
    {"engine/int21_files.cpp", "O_TRUNC", 1, Kind::kInPlace, "a DOS program's own files"},
    {"engine/int21_files.cpp", "ftruncate", 1, Kind::kInPlace, "a DOS program's own files"},
    {"engine/int21_files.cpp", "rename", 1, Kind::kInPlace, "a DOS program renaming its files"},
    {"engine/int21_fcb.cpp", "O_CREAT", 1, Kind::kInPlace, "a DOS program's own files (FCBs)"},
    {"engine/int21_fcb.cpp", "O_TRUNC", 1, Kind::kInPlace, "a DOS program's own files (FCBs)"},
    {"engine/int21_fcb.cpp", "ftruncate", 1, Kind::kInPlace, "a DOS program's own files (FCBs)"},
    {"engine/int21_fcb.cpp", "rename", 1, Kind::kInPlace, "a DOS program renaming its files (FCBs)"},
    {"command/file_commands.cpp", "copy_file", 1, Kind::kUsers, "COPY"},
    {"command/file_commands.cpp", "rename", 1, Kind::kUsers, "REN"},
    {"command/file_commands.cpp", "write_whole", 1, Kind::kUsers, "COPY of several files into one"},
    {"runtime/dbf_table.cpp", "replace_file", 1, Kind::kUsers, "a new table"},
    {"runtime/dbf_table.cpp", "ReplaceFile", 1, Kind::kUsers, "a packed table"},
    {"runtime/dbf_table.cpp", "write_at", 2, Kind::kInPlace,
     "records and header of a table, as dBASE writes them; a change is grouped"},
    {"runtime/dbf_table.cpp", "truncate", 1, Kind::kInPlace, "a grouped change undone"},
    {"runtime/workarea.cpp", "ReplaceFile", 1, Kind::kOwn, "an index"},
    {"core/batchfiles.cpp", "MEMOWRIT_OWN", 4, Kind::kOwn, "MENU.BAT and BX_RUN.BAT"},
    {"core/devmenu.cpp", "MEMOWRIT_OWN", 1, Kind::kOwn, "the support file of the developer menu"},
    {"maint/sysconfig.cpp", "MEMOWRIT_OWN", 1, Kind::kOwn, "BRAXOLIN.CFG"},
    {"files/shell_commands.cpp", "MEMOWRIT", 1, Kind::kUsers, "a file saved in the editor"},
    {"files/shell_commands.cpp", "FILECOPY", 1, Kind::kUsers, "Copy and Move"},
    {"files/shell_commands.cpp", "CMD_COPYFILE", 1, Kind::kStream, "Print: a file to PRN"},
    {"desk/errorsys.cpp", "write_local_file", 1, Kind::kOwn, "BRAXOLIN.ERR"},
    {"contacts/contact_cli.cpp", "write_named_file", 1, Kind::kUsers, "--export-contacts FILE"},
    {"contacts/contact_transfer.cpp", "MEMOWRIT", 1, Kind::kUsers, "the export of I/O"},
    {"contacts/labeldef.cpp", "MEMOWRIT_OWN", 1, Kind::kOwn, "LABEL.LBL"},
    {"contacts/sheetprint.cpp", "MEMOWRIT", 1, Kind::kUsers, "a sheet of labels as PDF"},
    {"run/firstrun.cpp", "MEMOWRIT", 1, Kind::kUsers, "C:\\AUTOEXEC.BAT"},
    {"run/firstrun.cpp", "FILECOPY", 1, Kind::kUsers, "C:\\AUTOEXEC.BAK"},
};
// clang-format on

// The whole-file writer and the services built on it: calls of these are
// writes everywhere else.
const std::set<std::string> kWriterFiles = {"platform/hostfile.h",  "platform/hostfile.cpp",
                                            "dos/files.h",          "dos/files.cpp",
                                            "runtime/files.h",      "runtime/files.cpp",
                                            "runtime/local_file.h", "runtime/local_file.cpp"};
const std::string kWriterCalls[] = {"MEMOWRIT_OWN",     "MEMOWRIT",     "write_local_file",
                                    "write_named_file", "replace_file", "write_whole",
                                    "ReplaceFile",      "FCREATE",      "copy_file",
                                    "FILECOPY",         "CMD_COPYFILE"};
// Writes that go round it.
const std::string kHostCalls[] = {"ofstream",  "fopen",    "O_CREAT",  "O_TRUNC",  "O_APPEND",
                                  "O_TMPFILE", "mkostemp", "write_at", "truncate", "ftruncate",
                                  "rename",    "linkat",   "symlink"};

// The source without comments and without the text of its literals.
std::string code_of(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
      if (i == std::string::npos) break;
    } else if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (s[i] == '"' || s[i] == '\'') {
      char quote = s[i++];
      while (i < s.size() && s[i] != quote) i += s[i] == '\\' ? 2 : 1;
      ++i;
      out += ' ';
    } else {
      out += s[i++];
    }
  }
  return out;
}

// How often each of the calls occurs in code: a name standing alone (a
// type or a flag), or a function name followed by "(".
std::map<std::string, int> calls_in(const std::string& code, const std::set<std::string>& names) {
  std::map<std::string, int> out;
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t i = 0; i < code.size();) {
    if (!word(code[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < code.size() && word(code[end])) ++end;
    std::string name = code.substr(i, end - i);
    i = end;
    if (!names.count(name)) continue;
    bool name_only = name == "ReplaceFile" || name == "ofstream" || name.rfind("O_", 0) == 0;
    while (end < code.size() && std::isspace(static_cast<unsigned char>(code[end]))) ++end;
    if (name_only || (end < code.size() && code[end] == '(')) ++out[name];
  }
  return out;
}

// The source folders, as the layer table names them.
std::vector<std::string> source_folders() {
  std::ifstream in(std::string(BX_SOURCE_DIR) + "/LAYERS");
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    for (std::string w; words >> w;)
      if (w != "tests" && w != "bench" && w != "fuzz" && w != "tools") out.push_back(w);
  }
  return out;
}

TEST(FileWriters, EveryPlaceThatWritesAFileIsListed) {
  std::map<std::pair<std::string, std::string>, int> found;
  std::set<std::string> every(std::begin(kHostCalls), std::end(kHostCalls));
  const std::set<std::string> host = every;
  every.insert(std::begin(kWriterCalls), std::end(kWriterCalls));
  std::map<std::string, std::string> code;
  const std::vector<std::string> folders = source_folders();
  ASSERT_GT(folders.size(), 5u);
  for (const std::string& folder : folders) {
    for (const auto& e : fs::directory_iterator(fs::path(BX_SOURCE_DIR) / folder)) {
      std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::string rel = folder + "/" + e.path().filename().string();
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      code[rel] = code_of(text.str());
      for (const auto& [call, n] : calls_in(code[rel], kWriterFiles.count(rel) ? host : every))
        found[{rel, call}] = n;
    }
  }
  std::map<std::pair<std::string, std::string>, int> listed;
  for (const Writer& w : kWriters) {
    listed[{w.file, w.call}] = w.count;
    // A file of the system's must not be written through a link.
    if (w.kind == Kind::kOwn && std::string(w.call) != "MEMOWRIT_OWN" &&
        std::string(w.call) != "write_local_file") {
      EXPECT_NE(code[w.file].find("Links::replace"), std::string::npos)
          << w.file << " writes " << w.what << " with " << w.call
          << " and no Links::replace: a link planted in its place would be written through";
    }
  }
  for (const auto& [where, n] : found) {
    auto it = listed.find(where);
    int want = it == listed.end() ? 0 : it->second;
    EXPECT_EQ(n, want) << where.first << " has " << n << " call(s) of " << where.second
                       << ", the list names " << want
                       << ": a file the system writes goes through the whole-file writer "
                          "(MEMOWRIT_OWN, write_local_file or Links::replace for its own "
                          "files); list it here with what it writes";
  }
  for (const auto& [where, n] : listed)
    EXPECT_TRUE(found.count(where))
        << where.first << " no longer calls " << where.second << ": take it off the list";
}

}  // namespace
}  // namespace bx
