#include "runtime/dbf_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "runtime/strings.h"

namespace bx::dbf {
namespace {

bool known_version(uint8_t v) {
  int low = v & 0x07;
  return low == 3 || low == 4 || low == 5 || v == 0x02 || v == 0x30 || v == 0x31 || v == 0x32;
}

bool known_type(char t) {
  return std::strchr("CNLDMFBGPYTIV@O+0", t) != nullptr && t != 0;
}

}  // namespace

uint32_t get_u32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<uint32_t>(u[3]) << 24);
}

uint16_t get_u16(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(u[0] | (u[1] << 8));
}

void put_u32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put_u16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}

std::string parse_header(std::string_view b, uint64_t file_size, Header& out) {
  out = Header{};
  if (b.size() < kHeaderSize || file_size < kHeaderSize) return "the file is too short for a table";
  out.version = static_cast<uint8_t>(b[0]);
  if (!known_version(out.version)) return "not a dBASE table (unknown version byte)";
  out.year = 1900 + static_cast<unsigned char>(b[1]);
  out.month = static_cast<unsigned char>(b[2]);
  out.day = static_cast<unsigned char>(b[3]);
  out.count = get_u32(b.data() + 4);
  out.header_len = get_u16(b.data() + 8);
  out.record_len = get_u16(b.data() + 10);
  if (out.header_len < static_cast<int>(kHeaderSize + kDescriptorSize + 1))
    return "wrong header length";
  if (static_cast<uint64_t>(out.header_len) > file_size)
    return "the header runs past the end of the file";
  if (b.size() < static_cast<size_t>(out.header_len))
    return "the header runs past the end of the file";
  if (out.record_len < 2) return "wrong record length";

  size_t pos = kHeaderSize;
  int offset = 1;
  bool ended = false;
  while (pos < static_cast<size_t>(out.header_len)) {
    char c = b[pos];
    if (c == 0x0D || c == 0x0A) {
      ended = true;
      break;
    }
    if (pos + kDescriptorSize > static_cast<size_t>(out.header_len)) break;
    const char* d = b.data() + pos;
    Field f;
    size_t n = 0;
    while (n < 11 && d[n] != 0) ++n;
    f.name.assign(d, n);
    f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(d[11])));
    f.len = static_cast<unsigned char>(d[16]);
    f.dec = static_cast<unsigned char>(d[17]);
    // Clipper and FoxPro keep character widths above 255 in the decimals byte.
    if (f.type == 'C' && f.dec) {
      f.len += f.dec * 256;
      f.dec = 0;
    }
    if (f.name.empty() || f.name.find_first_of(" \x1A") == 0) return "a field without a name";
    if (!known_type(f.type)) return "a field of unknown type";
    if (f.len == 0) return "a field of width 0";
    f.offset = offset;
    offset += f.len;
    out.fields.push_back(std::move(f));
    pos += kDescriptorSize;
  }
  if (!ended) return "the field list has no end mark";
  if (out.fields.empty()) return "a table without fields";
  if (offset != out.record_len) return "the record length does not match the fields";
  uint64_t need = static_cast<uint64_t>(out.header_len) +
                  static_cast<uint64_t>(out.count) * static_cast<uint64_t>(out.record_len);
  if (need > file_size) return "record count beyond the end of the file";
  return {};
}

std::string check_fields(std::vector<Field>& fields) {
  if (fields.empty()) return "a table needs at least one field";
  if (fields.size() > 128) return "more than 128 fields";
  std::set<std::string> seen;
  int offset = 1;
  for (auto& f : fields) {
    f.name = UPPER(f.name);
    f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(f.type)));
    if (f.name.empty() || f.name.size() > 10 ||
        !std::isalpha(static_cast<unsigned char>(f.name[0])) ||
        !std::all_of(f.name.begin(), f.name.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        }))
      return "invalid field name " + f.name;
    if (!seen.insert(f.name).second) return "field " + f.name + " named twice";
    switch (f.type) {
      case 'C':
        if (f.len < 1 || f.len > 254 || f.dec != 0) return "invalid width of field " + f.name;
        break;
      case 'N':
        if (f.len < 1 || f.len > 19 || f.dec < 0 || (f.dec > 0 && f.dec > f.len - 2))
          return "invalid width of field " + f.name;
        break;
      case 'L':
        f.len = 1, f.dec = 0;
        break;
      case 'D':
        f.len = 8, f.dec = 0;
        break;
      case 'M':
        f.len = 10, f.dec = 0;
        break;
      default:
        return "invalid type of field " + f.name;
    }
    f.offset = offset;
    offset += f.len;
  }
  if (offset > 4000) return "records longer than 4000 bytes";
  return {};
}

void set_count_and_date(char* h, uint32_t count, int year, int month, int day) {
  h[1] = static_cast<char>(std::clamp(year - 1900, 0, 255));
  h[2] = static_cast<char>(month);
  h[3] = static_cast<char>(day);
  put_u32(h + 4, count);
}

std::string build_header(const std::vector<Field>& fields, uint32_t count, int year, int month,
                         int day) {
  int record_len = 1;
  for (const auto& f : fields) record_len += f.len;
  size_t header_len = kHeaderSize + kDescriptorSize * fields.size() + 1;
  std::string h(header_len, '\0');
  h[0] = 0x03;
  set_count_and_date(h.data(), count, year, month, day);
  put_u16(h.data() + 8, static_cast<uint16_t>(header_len));
  put_u16(h.data() + 10, static_cast<uint16_t>(record_len));
  h[29] = static_cast<char>(kCodePage437);
  for (size_t i = 0; i < fields.size(); ++i) {
    char* d = h.data() + kHeaderSize + kDescriptorSize * i;
    std::memcpy(d, fields[i].name.data(), std::min<size_t>(fields[i].name.size(), 10));
    d[11] = fields[i].type;
    d[16] = static_cast<char>(fields[i].len & 0xFF);
    d[17] = static_cast<char>(fields[i].dec);
  }
  h[header_len - 1] = 0x0D;
  return h;
}

std::string encode(const Field& f, std::string_view value) {
  size_t w = static_cast<size_t>(f.len);
  switch (f.type) {
    case 'N':
    case 'F': {
      std::string t = ALLTRIM(value);
      if (t.size() > w) return std::string(w, '*');
      return std::string(w - t.size(), ' ') + t;
    }
    case 'L': {
      std::string t = UPPER(ALLTRIM(value));
      char c = t.empty() ? ' ' : t[0];
      if (c == '.' && t.size() > 1) c = t[1];
      std::string out(w, ' ');
      if (c && std::strchr("TFYN?", c)) out[0] = c;
      return out;
    }
    case 'M': {
      std::string t = ALLTRIM(value);
      if (t.size() > w) t.resize(w);
      return std::string(w - t.size(), ' ') + t;
    }
    default: {
      std::string t(value.substr(0, std::min(value.size(), w)));
      t.resize(w, ' ');
      return t;
    }
  }
}

}  // namespace bx::dbf
