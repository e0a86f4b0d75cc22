#pragma once
// Index orders on one field of a table. In memory an order is the list of
// record numbers sorted by (key, record number), so equal keys keep record
// order; keys are read from the table's records, never copied. On disk an
// index file is a header naming the key and the table's record count, size
// and modification time, then the sorted keys with their record numbers.
// A file that does not match its table in every respect is not used: the
// caller rebuilds it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace bx::dbf {

// Where the keys of a table are: record 1 starts at records.
struct KeyView {
  const char* records = nullptr;
  size_t record_len = 0;
  size_t key_offset = 0;  // from the start of a record (the deletion flag is 0)
  size_t key_len = 0;
  const char* key(uint32_t rec) const { return records + (rec - 1) * record_len + key_offset; }
};

class Order {
 public:
  void build(const KeyView& kv, uint32_t count);
  void clear() { recs_.clear(); }
  size_t size() const { return recs_.size(); }
  uint32_t at(size_t pos) const { return recs_[pos]; }
  const std::vector<uint32_t>& recs() const { return recs_; }
  std::vector<uint32_t>& recs() { return recs_; }
  // Position of the first entry not below (key, rec).
  size_t lower(const KeyView& kv, const char* key, uint32_t rec) const;
  // Position of a record that is in the order (by its present key).
  size_t position(const KeyView& kv, uint32_t rec) const { return lower(kv, kv.key(rec), rec); }
  void insert(const KeyView& kv, uint32_t rec);
  void erase_at(size_t pos) { recs_.erase(recs_.begin() + static_cast<std::ptrdiff_t>(pos)); }

 private:
  std::vector<uint32_t> recs_;
};

// What an index file must match: its key and the state of its table.
struct IndexStamp {
  std::string key;  // field name, upper case
  uint32_t count = 0;
  int64_t table_size = 0;
  int64_t table_mtime_ns = 0;
};

std::string write_index(const KeyView& kv, const Order& order, const IndexStamp& stamp);
// Loads an index file into an order when it matches the stamp and the
// table's keys exactly; false when it must be rebuilt.
bool read_index(std::string_view bytes, const KeyView& kv, const IndexStamp& stamp, Order& out);
// The key field named in an index file ("" when the file is not one).
std::string index_key_name(std::string_view bytes);

}  // namespace bx::dbf
