#include "runtime/dbf_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/ascii_case.h"
#include "runtime/datetime.h"
#include "runtime/dbf_codepage.h"
#include "runtime/error.h"

namespace bx::dbf {
namespace {

Failure write_failure(int code) {
  return {EG_WRITE, code, "Write error"};
}

WriteHook& write_hook() {
  static WriteHook hook;
  return hook;
}

void note_write() {
  if (write_hook()) write_hook()();
}

// A CP437 value for a field of code page cp that holds old: where the value
// keeps what the field showed (its unchanged start and end), the stored
// bytes stay, so that a character the screen showed as "?" is still that
// character after an edit of the rest.
std::string keep_unshown(std::string_view old, std::string_view value, int cp) {
  std::string shown = to_cp437(old, cp);
  if (shown == value) return std::string(old);
  std::string out = from_cp437(value, cp);
  size_t n = std::min(shown.size(), value.size());
  size_t start = 0;
  while (start < n && shown[start] == value[start]) ++start;
  for (size_t i = 0; i < start; ++i) out[i] = old[i];
  // The end of the text, before the blanks that fill the field.
  size_t shown_end = shown.find_last_not_of(' ') + 1;
  size_t value_end = value.find_last_not_of(' ') + 1;
  if (shown.find_last_not_of(' ') == std::string::npos ||
      value.find_last_not_of(' ') == std::string::npos)
    return out;
  while (shown_end > start && value_end > start && shown[shown_end - 1] == value[value_end - 1]) {
    out[value_end - 1] = old[shown_end - 1];
    --shown_end;
    --value_end;
  }
  return out;
}

}  // namespace

Failure create_table(const std::string& host, std::vector<Field> fields) {
  std::string why = check_fields(fields);
  if (!why.empty()) return {EG_ARG, 0, "Invalid table structure: " + why};
  Date d = DATE();
  std::string image = build_header(fields, 0, d.year, d.month, d.day);
  image += kEndOfFile;
  int e = bx::replace_file(host, image);
  if (e)
    return {EG_CREATE, e == bx::DOS_FILE_NOT_FOUND ? bx::DOS_PATH_NOT_FOUND : e, "Create error"};
  return {};
}

Failure Table::open(const std::string& host, bool shared, bool readonly) {
  close();
  // A pack elsewhere may rename a new file over the name between our open
  // and our lock; then the lock is on a file nobody uses, and we try again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (int e = file_.open(host, !readonly)) return {EG_OPEN, e, "Open error"};
    if (int e = file_.lock(!shared)) {
      file_.close();
      return {EG_OPEN, e, "Open error"};
    }
    if (file_.info().same_file(bx::host_info(host))) break;
    file_.close();
  }
  if (!file_.is_open()) return {EG_OPEN, bx::DOS_SHARING, "Open error"};
  host_ = host;
  shared_ = shared;
  readonly_ = readonly;
  dated_ = false;
  unsynced_ = false;
  group_ = 0;
  held_ = false;
  Failure f = load();
  if (f) close();
  return f;
}

Failure Table::load() {
  bx::HostInfo hi = file_.info();
  data_.assign(static_cast<size_t>(hi.size), '\0');
  if (hi.size > 0) {
    if (int e = file_.read_at(data_.data(), data_.size(), 0)) return {EG_READ, e, "Read error"};
  }
  std::string why = parse_header(data_, static_cast<uint64_t>(data_.size()), header_);
  if (!why.empty()) return {EG_CORRUPTION, 0, "Damaged table (" + why + ")"};
  // What lies behind the last record (the end mark, or anything a crash
  // left) is not part of the table.
  data_.resize(static_cast<size_t>(header_.header_len) +
               static_cast<size_t>(header_.count) * static_cast<size_t>(header_.record_len));
  code_page_ = declared_code_page(static_cast<uint8_t>(data_[29]));
  // A new record is blank as each field's type has it: blanks for the text
  // fields of dBASE, zeros for the binary ones of FoxPro and Visual FoxPro
  // (integer, date and time, double, currency, their memo and general
  // numbers, the null flags), which other readers take as values.
  blank_.assign(static_cast<size_t>(header_.record_len), ' ');
  for (const Field& f : header_.fields) {
    bool text = std::string_view("CNFLD").find(f.type) != std::string_view::npos ||
                (std::string_view("MGPB").find(f.type) != std::string_view::npos && f.len == 10);
    if (!text)
      std::memset(blank_.data() + f.offset, 0,
                  std::min(static_cast<size_t>(f.len), blank_.size() - f.offset));
  }
  known_ = hi;
  return {};
}

void Table::close() {
  group_ = 0;
  held_ = false;
  file_.close();
  data_.clear();
  data_.shrink_to_fit();
  header_ = Header{};
}

int Table::field_index(std::string_view name) const {
  for (size_t i = 0; i < header_.fields.size(); ++i)
    if (equal_nocase(header_.fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

KeyView Table::keys(int field) const {
  KeyView kv;
  kv.records = data_.data() + header_.header_len;
  kv.record_len = static_cast<size_t>(header_.record_len);
  kv.key_offset = static_cast<size_t>(header_.fields[field].offset);
  kv.key_len = static_cast<size_t>(header_.fields[field].len);
  return kv;
}

Failure Table::write(const char* p, size_t len, int64_t offset) {
  note_write();
  unsynced_ = true;
  if (int e = file_.write_at(p, len, offset)) return write_failure(e);
  return {};
}

bool Table::writable_code_page() const {
  return code_page_supported(code_page_);
}

Failure Table::writable() {
  if (readonly_) return {EG_WRITE, bx::DOS_ACCESS_DENIED, "Table opened read-only"};
  if (!writable_code_page())
    return {EG_WRITE, bx::DOS_ACCESS_DENIED,
            "Table in code page " + std::to_string(code_page_) + ", which cannot be written"};
  return {};
}

// In shared use a change needs the whole file for a moment: the lock is
// raised to exclusive (failing when another opener is there) and the
// records are read again, so that an append lands behind the others'.
Failure Table::begin_write() {
  if (Failure f = writable()) return f;
  if (!shared_) return {};
  if (int e = file_.lock(true)) return {EG_APPENDLOCK, e, "Lock required"};
  bool changed = false;
  Failure f = refresh(changed);
  if (f) end_write();
  return f;
}

void Table::end_write() {
  if (shared_) file_.lock(false);
  known_ = file_.info();
}

Failure Table::write_prefix() {
  Date d = DATE();
  set_count_and_date(data_.data(), header_.count, d.year, d.month, d.day);
  dated_ = true;
  return write(data_.data(), 8, 0);
}

Failure Table::append() {
  if (Failure f = begin_write()) return f;
  size_t at = data_.size();
  if (holding()) {
    data_.append(blank_);
    ++header_.count;
    held_ = true;
    return {};
  }
  // What follows the last record (the end mark) is put back if the append
  // fails half way, so that a full disk leaves the file as it was.
  bx::HostInfo before = file_.info();
  std::string tail(static_cast<size_t>(before.size > static_cast<int64_t>(at)
                                           ? before.size - static_cast<int64_t>(at)
                                           : 0),
                   '\0');
  if (!tail.empty() && file_.read_at(tail.data(), tail.size(), static_cast<int64_t>(at)))
    tail.clear();
  std::string rec = blank_;
  rec += kEndOfFile;
  Failure f = write(rec.data(), rec.size(), static_cast<int64_t>(at));
  if (f) {
    note_write();
    file_.truncate(before.size);
    if (!tail.empty()) file_.write_at(tail.data(), tail.size(), static_cast<int64_t>(at));
  } else {
    data_.append(blank_);
    ++header_.count;
    f = write_prefix();
    if (f) {
      // The record stays behind the count in the file, where it is ignored.
      --header_.count;
      data_.resize(at);
      set_count_and_date(data_.data(), header_.count, header_.year, header_.month, header_.day);
    }
  }
  end_write();
  return f;
}

Failure Table::put(uint32_t rec, int field, std::string_view value, bool as_stored) {
  if (Failure f = begin_write()) return f;
  const Field& fd = header_.fields[field];
  if (holding() && fd.type == 'C' && (as_stored || code_page_ == 437)) {
    // Text into a held change, as it is: straight into its place (an
    // import stores thousands of fields this way).
    char* at = data_.data() + header_.header_len +
               static_cast<size_t>(rec - 1) * header_.record_len + fd.offset;
    size_t n = std::min(value.size(), static_cast<size_t>(fd.len));
    std::memcpy(at, value.data(), n);
    std::memset(at + n, ' ', static_cast<size_t>(fd.len) - n);
    held_ = true;
    return {};
  }
  std::string stored = encode(fd, value);
  size_t off = static_cast<size_t>(header_.header_len) +
               static_cast<size_t>(rec - 1) * header_.record_len + fd.offset;
  std::string_view now(data_.data() + off, stored.size());
  if (code_page_ != 437 && !as_stored) stored = keep_unshown(now, stored, code_page_);
  if (holding()) {
    std::memcpy(data_.data() + off, stored.data(), stored.size());
    held_ = true;
    return {};
  }
  std::string old(now);
  std::memcpy(data_.data() + off, stored.data(), stored.size());
  Failure f = write(stored.data(), stored.size(), static_cast<int64_t>(off));
  if (!f && !dated_) f = write_prefix();
  if (f) std::memcpy(data_.data() + off, old.data(), old.size());
  end_write();
  return f;
}

Failure Table::set_deleted(uint32_t rec, bool on) {
  if (Failure f = begin_write()) return f;
  size_t off =
      static_cast<size_t>(header_.header_len) + static_cast<size_t>(rec - 1) * header_.record_len;
  char old = data_[off];
  data_[off] = on ? '*' : ' ';
  if (holding()) {
    held_ = true;
    return {};
  }
  Failure f = write(data_.data() + off, 1, static_cast<int64_t>(off));
  if (!f && !dated_) f = write_prefix();
  if (f) data_[off] = old;
  end_write();
  return f;
}

Failure Table::pack() {
  if (Failure f = writable()) return f;
  if (shared_) return {EG_WRITE, bx::DOS_SHARING, "Exclusive use required"};
  size_t hl = static_cast<size_t>(header_.header_len);
  size_t rl = static_cast<size_t>(header_.record_len);
  std::string image = data_.substr(0, hl);
  image.reserve(data_.size());
  uint32_t kept = 0;
  for (uint32_t r = 1; r <= header_.count; ++r) {
    if (deleted(r)) continue;
    image.append(record(r), rl);
    ++kept;
  }
  Date d = DATE();
  set_count_and_date(image.data(), kept, d.year, d.month, d.day);
  if (holding())
    held_ = true;
  else if (Failure f = rewrite(image))
    return f;
  data_ = std::move(image);
  header_.count = kept;
  return {};
}

// The whole table to a new file, locked before it gets the name so that no
// other opener can slip in between, then renamed over the old one.
Failure Table::rewrite(std::string_view image) {
  note_write();
  bx::ReplaceFile out;
  if (int e = out.begin(host_)) return {EG_CREATE, e, "Create error"};
  if (int e = out.write(image)) return write_failure(e);
  if (int e = out.write(std::string_view(&kEndOfFile, 1))) return write_failure(e);
  if (int e = bx::HostFile::lock_fd(out.fd(), true)) return {EG_WRITE, e, "Write error"};
  note_write();
  if (int e = out.commit()) return write_failure(e);
  file_.adopt(out.release_fd(), host_);
  dated_ = true;
  unsynced_ = false;  // the new file reached the disk before its rename
  known_ = file_.info();
  return {};
}

void Table::begin_change() {
  ++group_;
}

Failure Table::end_change() {
  if (group_ == 0) return {};
  if (--group_ > 0 || !held_) return {};
  held_ = false;
  Date d = DATE();
  set_count_and_date(data_.data(), header_.count, d.year, d.month, d.day);
  Failure f = rewrite(data_);
  if (f) {
    // The file still holds the table as it was before the group.
    if (Failure g = load()) return g;
  }
  return f;
}

void Table::drop_change() {
  bool held = held_;
  group_ = 0;
  held_ = false;
  if (held && file_.is_open()) load();
}

Failure Table::sync() {
  // A commit with nothing written since the last one need not wait for the
  // disk (the main screen commits on every pass).
  if (!readonly_ && unsynced_) {
    if (int e = file_.sync()) return write_failure(e);
    unsynced_ = false;
  }
  return {};
}

Failure Table::refresh(bool& changed) {
  changed = false;
  bx::HostInfo now = file_.info();
  if (now.size == known_.size && now.mtime_ns == known_.mtime_ns) return {};
  changed = true;
  return load();
}

void set_write_hook(WriteHook hook) {
  write_hook() = std::move(hook);
}

}  // namespace bx::dbf
