#pragma once
// One open table file. The records are held in memory as an image of the
// file. A change outside a group is written through to the file at once
// (the record first, then the header), so that a record count never
// promises more than the file holds. A group of changes (one action of the
// user, such as a saved form or a category deleted with its programs) is
// held in memory and then written whole: a new file renamed over the old
// one, as packing does, so that the file is as before or as after the
// group whatever moment the process dies, for this system and for every
// other reader alike.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostfile.h"
#include "runtime/dbf_format.h"
#include "runtime/dbf_index.h"

namespace bx::dbf {

// Why an operation failed: the runtime's general code, the DOS code and a
// description; empty (gencode 0) when it did not.
struct Failure {
  int gencode = 0;
  int oscode = 0;
  std::string text;
  explicit operator bool() const { return gencode != 0; }
};

// Creates a new table file (replacing any former one whole).
Failure create_table(const std::string& host, std::vector<Field> fields);

class Table {
 public:
  // Exclusive use (shared false) is an advisory lock that a second opener
  // cannot get (DOS code 32); shared openers exclude only exclusive ones.
  Failure open(const std::string& host, bool shared, bool readonly);
  void close();
  bool is_open() const { return file_.is_open(); }
  bool shared() const { return shared_; }
  bool readonly() const { return readonly_; }
  const std::string& host() const { return host_; }

  const Header& header() const { return header_; }
  // The code page of the table's text, declared by its language driver
  // byte (runtime/dbf_codepage.h). A table of a code page that cannot be
  // converted is read (its letters shown as "?") and never written.
  int code_page() const { return code_page_; }
  bool writable_code_page() const;
  uint32_t count() const { return header_.count; }
  const char* record(uint32_t rec) const {
    return data_.data() + header_.header_len + static_cast<size_t>(rec - 1) * header_.record_len;
  }
  bool deleted(uint32_t rec) const { return *record(rec) == '*'; }
  // Field number (from 0) of a name, without regard to case; -1 if none.
  int field_index(std::string_view name) const;
  KeyView keys(int field) const;

  Failure append();
  // The value is CP437 text; it is stored in the table's code page, except
  // that what the value keeps of what the field shows keeps the stored
  // bytes (so characters the screen cannot show survive an edit). With
  // as_stored the value is already in the table's code page.
  Failure put(uint32_t rec, int field, std::string_view value, bool as_stored = false);
  Failure set_deleted(uint32_t rec, bool on);
  // Removes the records marked deleted: a new file renamed over the old.
  Failure pack();
  Failure sync();
  // The file's size and modification time now.
  bx::HostInfo info() const { return file_.info(); }
  // Shared use: reads the file again when another opener changed it.
  Failure refresh(bool& changed);

  // A group of changes, which may nest: held from the first begin to the
  // matching end, then written whole. A failure to write it, or a drop,
  // gives up every change of the group: the table is read again as the
  // file still holds it. In shared use (where other openers keep the old
  // file open) the changes of a group are written through one by one.
  void begin_change();
  Failure end_change();
  void drop_change();
  bool in_change() const { return group_ > 0; }

 private:
  bool holding() const { return group_ > 0 && !shared_; }
  Failure load();
  Failure rewrite(std::string_view image);
  Failure write(const char* p, size_t len, int64_t offset);
  Failure writable();
  Failure begin_write();
  void end_write();
  Failure write_prefix();

  bx::HostFile file_;
  std::string host_;
  bool shared_ = false;
  bool readonly_ = false;
  bool dated_ = false;     // the date of last update was written this session
  bool unsynced_ = false;  // written since the last sync
  int group_ = 0;          // depth of the open groups of changes
  bool held_ = false;      // changes of the group not yet in the file
  int code_page_ = 437;
  Header header_;
  std::string data_;   // header and records, as in the file
  std::string blank_;  // a new record
  bx::HostInfo known_;
};

// Test seam: called before each write a table makes to its file (a write
// in place, a cut, the new file of a rewrite, its rename). A hook that ends
// the process stands for a crash at that moment.
using WriteHook = std::function<void()>;
void set_write_hook(WriteHook hook);

}  // namespace bx::dbf
