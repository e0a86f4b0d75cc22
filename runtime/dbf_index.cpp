#include "runtime/dbf_index.h"

#include <algorithm>
#include <bit>

#include "runtime/dbf_format.h"

namespace bx::dbf {
namespace {

constexpr char kMagic[8] = {'B', 'X', 'I', 'N', 'D', 'E', 'X', '1'};
constexpr size_t kIndexHeader = 48;

int compare(const KeyView& kv, const char* a, uint32_t ra, const char* b, uint32_t rb) {
  int c = std::memcmp(a, b, kv.key_len);
  if (c != 0) return c;
  return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

// Eight key bytes from an offset as a number that sorts as they do (bytes
// past the key count as 0).
uint64_t chunk(const char* key, size_t len, size_t from) {
  if (from + 8 <= len) {
    uint64_t v;
    std::memcpy(&v, key + from, 8);
    // The first byte must be the most significant.
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
  }
  uint64_t p = 0;
  for (size_t i = from; i < from + 8; ++i)
    p = (p << 8) | (i < len ? static_cast<unsigned char>(key[i]) : 0u);
  return p;
}

void put_i64(char* p, int64_t v) {
  for (int i = 0; i < 8; ++i)
    p[i] = static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
}

int64_t get_i64(const char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return static_cast<int64_t>(v);
}

}  // namespace

void Order::build(const KeyView& kv, uint32_t count) {
  // Sorting on the first sixteen key bytes held as numbers keeps the
  // comparisons out of the records, which matters for large tables; rows
  // that agree on those bytes are put in order afterwards, run by run.
  struct Entry {
    uint64_t a, b;
    uint32_t rec;
  };
  std::vector<Entry> e(count);
  for (uint32_t r = 1; r <= count; ++r) {
    const char* k = kv.key(r);
    e[r - 1] = {chunk(k, kv.key_len, 0), chunk(k, kv.key_len, 8), r};
  }
  std::sort(e.begin(), e.end(), [](const Entry& x, const Entry& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return x.rec < y.rec;
  });
  if (kv.key_len > 16) {
    for (size_t i = 0; i < e.size();) {
      size_t j = i + 1;
      while (j < e.size() && e[j].a == e[i].a && e[j].b == e[i].b) ++j;
      if (j - i > 1)
        std::sort(e.begin() + static_cast<std::ptrdiff_t>(i),
                  e.begin() + static_cast<std::ptrdiff_t>(j), [&](const Entry& x, const Entry& y) {
                    int c = std::memcmp(kv.key(x.rec) + 16, kv.key(y.rec) + 16, kv.key_len - 16);
                    return c != 0 ? c < 0 : x.rec < y.rec;
                  });
      i = j;
    }
  }
  recs_.resize(count);
  for (uint32_t i = 0; i < count; ++i) recs_[i] = e[i].rec;
}

size_t Order::lower(const KeyView& kv, const char* key, uint32_t rec) const {
  size_t lo = 0, hi = recs_.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (compare(kv, kv.key(recs_[mid]), recs_[mid], key, rec) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

void Order::insert(const KeyView& kv, uint32_t rec) {
  size_t pos = position(kv, rec);
  recs_.insert(recs_.begin() + static_cast<std::ptrdiff_t>(pos), rec);
}

std::string write_index(const KeyView& kv, const Order& order, const IndexStamp& stamp) {
  size_t entry = kv.key_len + 4;
  std::string out(kIndexHeader + entry * order.size(), '\0');
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  std::memcpy(out.data() + 8, stamp.key.data(), std::min<size_t>(stamp.key.size(), 11));
  put_u16(out.data() + 20, static_cast<uint16_t>(kv.key_len));
  put_u32(out.data() + 24, stamp.count);
  put_u32(out.data() + 28, static_cast<uint32_t>(order.size()));
  put_i64(out.data() + 32, stamp.table_mtime_ns);
  put_i64(out.data() + 40, stamp.table_size);
  char* p = out.data() + kIndexHeader;
  for (uint32_t rec : order.recs()) {
    std::memcpy(p, kv.key(rec), kv.key_len);
    put_u32(p + kv.key_len, rec);
    p += entry;
  }
  return out;
}

std::string index_key_name(std::string_view b) {
  if (b.size() < kIndexHeader || std::memcmp(b.data(), kMagic, sizeof kMagic) != 0) return {};
  size_t n = 0;
  while (n < 11 && b[8 + n] != 0) ++n;
  return std::string(b.substr(8, n));
}

bool read_index(std::string_view b, const KeyView& kv, const IndexStamp& stamp, Order& out) {
  out.clear();
  if (index_key_name(b) != stamp.key) return false;
  if (get_u16(b.data() + 20) != kv.key_len) return false;
  uint32_t count = get_u32(b.data() + 24);
  uint32_t entries = get_u32(b.data() + 28);
  if (count != stamp.count || entries != stamp.count) return false;
  if (get_i64(b.data() + 32) != stamp.table_mtime_ns || get_i64(b.data() + 40) != stamp.table_size)
    return false;
  size_t entry = kv.key_len + 4;
  if (b.size() != kIndexHeader + entry * static_cast<size_t>(entries)) return false;
  std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
  auto& recs = out.recs();
  recs.reserve(entries);
  const char* p = b.data() + kIndexHeader;
  for (uint32_t i = 0; i < entries; ++i, p += entry) {
    uint32_t rec = get_u32(p + kv.key_len);
    if (rec < 1 || rec > count || seen[rec]) return false;
    seen[rec] = true;
    if (std::memcmp(p, kv.key(rec), kv.key_len) != 0) return false;
    if (!recs.empty() && compare(kv, kv.key(recs.back()), recs.back(), kv.key(rec), rec) >= 0)
      return false;
    recs.push_back(rec);
  }
  return true;
}

}  // namespace bx::dbf
