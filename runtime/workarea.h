#pragma once
// One work area: an open table with its controlling index, filter, record
// pointer and the last locate. The xBase functions of runtime/tables.h work
// on the current area through this class; failures are raised here.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf_index.h"
#include "runtime/dbf_table.h"

namespace bx::dbf {

using Cond = std::function<bool()>;

// Hands a failure of a table operation to the error handler (it may be
// settled and the operation given up); true when there was one.
bool raise_failure(const Failure& f, std::string_view file, std::string_view operation);

// The controlling index of a work area.
struct AreaIndex {
  Order order;
  std::string host;
  std::string dosname;
  std::string key;
  int field = 0;
  bool dirty = false;  // the file no longer matches the table
};

class WorkArea {
 public:
  Table table;
  std::string name;  // the DOS name it was opened by, for messages
  std::string alias;
  Cond filter;

  bool bof() const { return bof_; }
  bool eof() const { return eof_; }
  bool found() const { return found_; }
  uint32_t recno() const { return cur_; }
  bool at_phantom() const { return cur_ < 1 || cur_ > table.count(); }

  void go_top();
  void go_bottom();
  void go_to(long rec);
  void skip(long n);

  void append();
  // Field value of the current row; blanks on the phantom row.
  std::string_view field(int index) const;
  // The stored bytes of a field of the current row (its table's code page).
  std::string_view stored(int index) const;
  void put(int index, std::string_view value, bool as_stored = false);
  void set_deleted(bool on);
  void pack();
  void commit();
  // A group of changes made one (Table::begin_change); a failure to write
  // it goes to the error handler, and the result is false.
  void begin_change() { table.begin_change(); }
  bool end_change();
  void drop_change();

  // The controlling index: attach (rebuilding what does not match), build,
  // write when changed, drop.
  void set_index(const std::string& host, const std::string& dosname, std::string_view key);
  void create_index(const std::string& host, const std::string& dosname, std::string_view key);
  void flush_index();
  void clear_index();

  void eval(const std::function<void()>& block, const Cond& for_cond, const Cond& while_cond,
            long next, long rec, bool rest);
  void locate(const Cond& for_cond, const Cond& while_cond, long next, long rec, bool rest);
  void resume();

  // Hands a failure to the error handler; true when it was one.
  bool raise(const Failure& f, std::string_view operation) const;

 private:
  size_t size() const { return table.count(); }
  uint32_t rec_at(size_t pos) const {
    return index_ ? index_->order.at(pos) : static_cast<uint32_t>(pos + 1);
  }
  size_t pos();
  bool visible(uint32_t rec);
  size_t next_visible(size_t from);
  long prev_visible(long from);
  void settle(size_t pos);
  void phantom();
  void refresh();
  void changed();
  void resync();
  KeyView keys() const { return table.keys(index_->field); }
  int write_index_file();  // 0 or the DOS code
  void start_scope(const Cond& while_cond, long next, bool rest);
  void search(size_t start);
  static constexpr size_t kProbe = 256;

  std::optional<AreaIndex> index_;
  uint32_t cur_ = 1;
  size_t pos_ = 0;
  bool pos_valid_ = false;
  bool bof_ = true;
  bool eof_ = true;
  bool found_ = false;
  Cond loc_for_;
  Cond loc_while_;
  mutable std::string blank_;
  mutable std::vector<std::string> shown_;  // fields in CP437 (other code pages)
};

}  // namespace bx::dbf
