#include "runtime/workarea.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/hostfile.h"
#include "runtime/dbf_codepage.h"
#include "runtime/error.h"
#include "runtime/set.h"
#include "runtime/strings.h"

namespace bx::dbf {
namespace {

int subcode_of(int gencode) {
  switch (gencode) {
    case EG_OPEN:
      return 1001;
    case EG_CREATE:
      return 1004;
    case EG_READ:
      return 1010;
    case EG_WRITE:
      return 1011;
    case EG_CORRUPTION:
      return 1012;
    case EG_APPENDLOCK:
      return 1024;
    default:
      return 1000 + gencode;
  }
}

}  // namespace

bool raise_failure(const Failure& f, std::string_view file, std::string_view operation) {
  if (!f) return false;
  ErrorRecord r;
  r.gencode = f.gencode;
  r.oscode = f.oscode;
  r.subsystem = "DBF";
  r.subcode = subcode_of(f.gencode);
  r.description = f.text;
  r.filename = std::string(file);
  r.operation = std::string(operation);
  r.can_default = true;
  raise_error(r);
  return true;
}

bool WorkArea::raise(const Failure& f, std::string_view operation) const {
  return raise_failure(f, name, operation);
}

// ---- pointer

size_t WorkArea::pos() {
  if (!pos_valid_) {
    if (at_phantom())
      pos_ = size();
    else
      pos_ = index_ ? index_->order.position(keys(), cur_) : cur_ - 1;
    pos_valid_ = true;
  }
  return pos_;
}

bool WorkArea::visible(uint32_t rec) {
  if (SET(Set::DELETED) && table.deleted(rec)) return false;
  if (!filter) return true;
  // The condition reads the fields of the current row.
  cur_ = rec;
  eof_ = false;
  pos_valid_ = false;
  return filter();
}

size_t WorkArea::next_visible(size_t from) {
  for (size_t p = from; p < size(); ++p)
    if (visible(rec_at(p))) return p;
  return size();
}

long WorkArea::prev_visible(long from) {
  for (long p = from; p >= 0; --p)
    if (visible(rec_at(static_cast<size_t>(p)))) return p;
  return -1;
}

void WorkArea::settle(size_t p) {
  cur_ = rec_at(p);
  pos_ = p;
  pos_valid_ = true;
}

void WorkArea::phantom() {
  cur_ = table.count() + 1;
  pos_ = size();
  pos_valid_ = true;
}

// Shared use: another opener may have changed the file since.
void WorkArea::refresh() {
  if (!table.shared()) return;
  bool changed = false;
  if (raise(table.refresh(changed), "REFRESH")) return;
  if (!changed) return;
  if (index_) index_->order.build(keys(), table.count());
  pos_valid_ = false;
}

void WorkArea::go_top() {
  refresh();
  found_ = false;
  size_t p = next_visible(0);
  if (p >= size()) {
    phantom();
    bof_ = eof_ = true;
    return;
  }
  settle(p);
  bof_ = eof_ = false;
}

void WorkArea::go_bottom() {
  refresh();
  found_ = false;
  long p = prev_visible(static_cast<long>(size()) - 1);
  if (p < 0) {
    phantom();
    bof_ = eof_ = true;
    return;
  }
  settle(static_cast<size_t>(p));
  bof_ = eof_ = false;
}

void WorkArea::go_to(long rec) {
  refresh();
  found_ = false;
  if (rec >= 1 && rec <= static_cast<long>(table.count())) {
    cur_ = static_cast<uint32_t>(rec);
    pos_valid_ = false;
    bof_ = eof_ = false;
  } else {
    phantom();
    bof_ = eof_ = true;
  }
}

void WorkArea::skip(long n) {
  refresh();
  found_ = false;
  if (n == 0) return;
  if (n > 0) {
    if (eof_) return;
    size_t p = pos();
    for (long i = 0; i < n; ++i) {
      size_t q = next_visible(p + 1);
      if (q >= size()) {
        phantom();
        eof_ = true;
        bof_ = false;
        return;
      }
      p = q;
    }
    settle(p);
    bof_ = eof_ = false;
    return;
  }
  long p = static_cast<long>(pos());
  for (long i = 0; i < -n; ++i) {
    long q = prev_visible(p - 1);
    if (q < 0) {
      // Before the first row: stay on it, with the begin flag.
      go_top();
      bof_ = true;
      return;
    }
    p = q;
  }
  settle(static_cast<size_t>(p));
  bof_ = eof_ = false;
}

// ---- changes

// Every change of the table changes its time stamp, so an attached index
// file no longer matches it until it is written again.
void WorkArea::changed() {
  if (index_) index_->dirty = true;
}

void WorkArea::append() {
  if (raise(table.append(), "APPEND")) return;
  cur_ = table.count();
  bof_ = eof_ = found_ = false;
  if (index_) index_->order.insert(keys(), cur_);
  pos_valid_ = false;
  changed();
}

std::string_view WorkArea::field(int i) const {
  const Field& f = table.header().fields[static_cast<size_t>(i)];
  // A view given out stays valid until the row moves: the room of the
  // blanks and of a converted field is never made anew meanwhile (the same
  // field of the same row converts to as many bytes).
  if (at_phantom()) {
    size_t longest = 0;
    for (const Field& g : table.header().fields)
      longest = std::max(longest, static_cast<size_t>(g.len));
    if (blank_.size() < longest) blank_.assign(longest, ' ');
    return std::string_view(blank_.data(), static_cast<size_t>(f.len));
  }
  std::string_view raw(table.record(cur_) + f.offset, static_cast<size_t>(f.len));
  if (table.code_page() == 437) return raw;
  shown_.resize(table.header().fields.size());
  std::string& shown = shown_[static_cast<size_t>(i)];
  const std::string converted = to_cp437(raw, table.code_page());
  shown.assign(converted.data(), converted.size());
  return shown;
}

std::string_view WorkArea::stored(int i) const {
  if (at_phantom() || table.code_page() == 437) return field(i);
  const Field& f = table.header().fields[static_cast<size_t>(i)];
  return std::string_view(table.record(cur_) + f.offset, static_cast<size_t>(f.len));
}

void WorkArea::put(int i, std::string_view value, bool as_stored) {
  if (at_phantom()) return;
  bool key = index_ && index_->field == i;
  size_t p = key ? index_->order.position(keys(), cur_) : 0;
  if (raise(table.put(cur_, i, value, as_stored), "REPLACE")) return;
  if (key) {
    // The row moves to the place of its new key.
    index_->order.erase_at(p);
    index_->order.insert(keys(), cur_);
    pos_valid_ = false;
  }
  changed();
}

void WorkArea::set_deleted(bool on) {
  if (at_phantom()) return;
  if (raise(table.set_deleted(cur_, on), on ? "DELETE" : "RECALL")) return;
  changed();
}

void WorkArea::pack() {
  if (raise(table.pack(), "PACK")) return;
  if (index_) {
    index_->order.build(keys(), table.count());
    index_->dirty = true;
    flush_index();
  }
  pos_valid_ = false;
  go_top();
}

// After a group was given up the table is what the file holds: the order
// and the pointer follow it.
void WorkArea::resync() {
  if (index_) {
    index_->order.build(keys(), table.count());
    index_->dirty = true;
  }
  pos_valid_ = false;
  if (cur_ > table.count()) phantom();
}

bool WorkArea::end_change() {
  bool held = table.in_change();
  Failure f = table.end_change();
  if (f) resync();
  // The file now has another time stamp than an index written meanwhile.
  if (held) changed();
  return !raise(f, "COMMIT");
}

void WorkArea::drop_change() {
  if (!table.in_change()) return;
  table.drop_change();
  resync();
}

void WorkArea::commit() {
  raise(table.sync(), "COMMIT");
  flush_index();
}

// ---- index

int WorkArea::write_index_file() {
  bx::HostInfo hi = table.info();
  IndexStamp stamp{index_->key, table.count(), hi.size, hi.mtime_ns};
  std::string bytes = write_index(keys(), index_->order, stamp);
  bx::ReplaceFile out;
  // The index is the system's own file: a link in its place is replaced.
  int e = out.begin(index_->host, {}, bx::Links::replace);
  if (!e) e = out.write(bytes);
  // An index can always be built again from its table, so it is not worth
  // a wait for the disk.
  if (!e) e = out.commit(false);
  if (!e) index_->dirty = false;
  return e;
}

void WorkArea::flush_index() {
  // A file that cannot be written stays stale, and a stale index is
  // rebuilt at the next opening: nothing is lost.
  if (index_ && index_->dirty && !table.readonly()) write_index_file();
}

void WorkArea::clear_index() {
  flush_index();
  index_.reset();
  pos_valid_ = false;
}

void WorkArea::set_index(const std::string& host, const std::string& dosname,
                         std::string_view key) {
  std::string bytes;
  int e = bx::read_file(host, bytes);
  if (e && key.empty()) {
    raise_failure(Failure{EG_OPEN, e, "Open error"}, dosname, "SET INDEX");
    return;
  }
  std::string keyname = key.empty() ? index_key_name(bytes) : UPPER(key);
  if (keyname.empty()) {
    raise_failure(Failure{EG_CORRUPTION, 0, "Damaged index"}, dosname, "SET INDEX");
    return;
  }
  int field = table.field_index(keyname);
  if (field < 0) {
    undefined_variable(keyname);
    return;
  }
  clear_index();
  index_.emplace();
  index_->host = host;
  index_->dosname = dosname;
  index_->key = keyname;
  index_->field = field;
  bx::HostInfo hi = table.info();
  IndexStamp stamp{keyname, table.count(), hi.size, hi.mtime_ns};
  if (e || !read_index(bytes, keys(), stamp, index_->order)) {
    // Missing, stale or damaged: built anew from the table.
    index_->order.build(keys(), table.count());
    index_->dirty = true;
    flush_index();
  }
  go_top();
}

void WorkArea::create_index(const std::string& host, const std::string& dosname,
                            std::string_view key) {
  int field = table.field_index(key);
  if (field < 0) {
    undefined_variable(std::string(key));
    return;
  }
  clear_index();
  index_.emplace();
  index_->host = host;
  index_->dosname = dosname;
  index_->key = UPPER(key);
  index_->field = field;
  index_->order.build(keys(), table.count());
  if (int e = write_index_file())
    raise_failure(Failure{EG_CREATE, e, "Create error"}, dosname, "INDEX ON");
  go_top();
}

// ---- scopes

void WorkArea::start_scope(const Cond& while_cond, long next, bool rest) {
  if (!rest && !while_cond && next < 0) go_top();
}

void WorkArea::eval(const std::function<void()>& block, const Cond& for_cond,
                    const Cond& while_cond, long next, long rec, bool rest) {
  if (rec > 0) {
    go_to(rec);
    if (!eof_ && (!for_cond || for_cond())) block();
    return;
  }
  start_scope(while_cond, next, rest);
  for (long done = 0; !eof_; ++done) {
    if (next >= 0 && done >= next) break;
    if (while_cond && !while_cond()) break;
    if (!for_cond || for_cond()) block();
    skip(1);
  }
}

void WorkArea::locate(const Cond& for_cond, const Cond& while_cond, long next, long rec,
                      bool rest) {
  loc_for_ = for_cond;
  loc_while_ = while_cond;
  if (rec > 0) {
    go_to(rec);
    found_ = !eof_ && (!for_cond || for_cond());
    return;
  }
  if (index_ && for_cond && !while_cond && next < 0) {
    if (!rest) refresh();
    if (rest && eof_) {
      found_ = false;
      return;
    }
    search(rest ? pos() : 0);
    return;
  }
  start_scope(while_cond, next, rest);
  for (long done = 0; !eof_; ++done) {
    if (next >= 0 && done >= next) break;
    if (while_cond && !while_cond()) break;
    if (!for_cond || for_cond()) {
      found_ = true;
      return;
    }
    skip(1);
  }
  found_ = false;
}

void WorkArea::resume() {
  if (!loc_for_ || eof_) {
    found_ = false;
    return;
  }
  if (index_ && !loc_while_) {
    refresh();
    search(pos() + 1);
    return;
  }
  skip(1);
  while (!eof_) {
    if (loc_while_ && !loc_while_()) break;
    if (loc_for_()) {
      found_ = true;
      return;
    }
    skip(1);
  }
  found_ = false;
}

// In index order the records come out of file order, and a long search
// would wait on memory for nearly every one. So after a short look in index
// order (where a match near the start is found at once) the condition is
// tried on the remaining records in file order, and the match that comes
// first in index order wins: the same row, found several times faster.
void WorkArea::search(size_t start) {
  Cond cond = loc_for_;  // the condition may start another locate
  size_t n = size();
  size_t ahead = std::min(n, start + kProbe);
  size_t best = n;
  for (size_t p = start; p < ahead && best == n; ++p) {
    uint32_t rec = rec_at(p);
    if (visible(rec) && (cur_ = rec, eof_ = false, cond())) best = p;
  }
  if (best == n && ahead < n) {
    std::vector<uint32_t> rank(n + 1);
    for (size_t p = 0; p < n; ++p) rank[rec_at(p)] = static_cast<uint32_t>(p);
    for (uint32_t rec = 1; rec <= n; ++rec) {
      size_t p = rank[rec];
      if (p < ahead || p >= best || !visible(rec)) continue;
      cur_ = rec;
      eof_ = false;
      if (cond()) best = p;
    }
  }
  if (best < n) {
    settle(best);
    bof_ = eof_ = false;
    found_ = true;
  } else {
    phantom();
    eof_ = true;
    bof_ = false;
    found_ = false;
  }
}

}  // namespace bx::dbf
