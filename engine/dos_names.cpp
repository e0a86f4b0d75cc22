#include "engine/dos_names.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace bx::engine {
namespace {

// Characters no DOS file name holds (besides control characters).
constexpr std::string_view kInvalid = "\"+,;=[]|<>";

bool valid_char(unsigned char c, bool wildcards) {
  if (c < 0x20 || c == 0x7F) return false;
  if (c == '*' || c == '?') return wildcards;
  return kInvalid.find(static_cast<char>(c)) == std::string_view::npos;
}

// A component cut to 8.3: the part before the first dot to 8 characters,
// the part after it to 3.
std::string cut_83(std::string_view part) {
  if (part == "." || part == "..") return std::string(part);
  size_t dot = part.find('.');
  std::string base(part.substr(0, std::min<size_t>(dot, 8)));
  if (dot == std::string_view::npos) return base;
  std::string_view ext = part.substr(dot + 1);
  size_t second = ext.find('.');
  if (second != std::string_view::npos) ext = ext.substr(0, second);
  ext = ext.substr(0, 3);
  return ext.empty() ? base : base + "." + std::string(ext);
}

}  // namespace

char dos_upper(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  switch (u) {
    case 0x81:
      return '\x9A';
    case 0x82:
      return '\x90';
    case 0x84:
      return '\x8E';
    case 0x86:
      return '\x8F';
    case 0x87:
      return '\x80';
    case 0x91:
      return '\x92';
    case 0x94:
      return '\x99';
    case 0xA4:
      return '\xA5';
    default:
      return c;
  }
}

std::string dos_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = dos_upper(c);
  return out;
}

std::optional<std::string> dos_path(std::string_view path, bool wildcards) {
  if (path.empty()) return std::nullopt;
  std::string out;
  size_t i = 0;
  if (path.size() >= 2 && path[1] == ':') {
    auto d = static_cast<unsigned char>(path[0]);
    if (!((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z'))) return std::nullopt;
    out += dos_upper(path[0]);
    out += ':';
    i = 2;
  }
  std::string part;
  auto flush = [&] {
    out += dos_upper(cut_83(part));
    part.clear();
  };
  for (; i < path.size(); ++i) {
    auto c = static_cast<unsigned char>(path[i]);
    if (c == '\\' || c == '/') {
      flush();
      out += '\\';
      continue;
    }
    // A colon beyond the drive (a device's "CON:") ends the name.
    if (c == ':' && i + 1 == path.size()) break;
    if (!valid_char(c, wildcards) || c == ':') return std::nullopt;
    part += static_cast<char>(c);
  }
  flush();
  // Trailing blanks of a name are dropped, as DOS ignores them.
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

Device device_of(std::string_view path) {
  size_t cut = path.find_last_of("\\/:");
  std::string_view last = cut == std::string_view::npos ? path : path.substr(cut + 1);
  if (last.empty() && !path.empty() && path.back() == ':' && cut != std::string_view::npos) {
    // "CON:" itself
    std::string_view head = path.substr(0, path.size() - 1);
    size_t c2 = head.find_last_of("\\/:");
    last = c2 == std::string_view::npos ? head : head.substr(c2 + 1);
  }
  std::string base = dos_upper(last.substr(0, last.find('.')));
  if (base == "CON") return Device::kCon;
  if (base == "NUL") return Device::kNul;
  if (base == "PRN" || base == "LPT1" || base == "LPT2" || base == "LPT3") return Device::kPrn;
  if (base == "AUX" || base == "COM1" || base == "COM2" || base == "COM3" || base == "COM4")
    return Device::kAux;
  if (base == "CLOCK$") return Device::kClock;
  return Device::kNone;
}

std::string host_text(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    if (static_cast<unsigned char>(c) < 0x80)
      out += c;
    else
      out += cp437_utf8(static_cast<uint8_t>(c));
  }
  return out;
}

std::optional<std::string> dos_name_of_host(std::string_view host_name) {
  if (host_name == "." || host_name == "..") return std::string(host_name);
  auto cp = utf8_to_cp437_exact(host_name);
  if (!cp || cp->empty() || (*cp)[0] == '.') return std::nullopt;
  size_t dot = cp->find('.');
  if (dot == 0 || dot > 8 || (dot == std::string::npos && cp->size() > 8)) return std::nullopt;
  if (dot != std::string::npos) {
    std::string_view ext = std::string_view(*cp).substr(dot + 1);
    if (ext.empty() || ext.size() > 3 || ext.find('.') != std::string_view::npos)
      return std::nullopt;
  }
  for (char c : *cp)
    if (c != '.' && (!valid_char(static_cast<unsigned char>(c), false) || c == ' '))
      return std::nullopt;
  std::string up = dos_upper(*cp);
  return up;
}

std::string fcb_form(std::string_view name) {
  std::string out(11, ' ');
  size_t dot = name.find('.');
  if (name == "." || name == "..") dot = std::string_view::npos;
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  auto put = [&](std::string_view part, size_t at, size_t width) {
    for (size_t i = 0; i < width && i < part.size(); ++i) {
      if (part[i] == '*') {
        for (size_t j = i; j < width; ++j) out[at + j] = '?';
        return;
      }
      out[at + i] = dos_upper(part[i]);
    }
  };
  put(base, 0, 8);
  put(ext, 8, 3);
  return out;
}

std::string from_fcb_form(std::string_view f) {
  std::string base(f.substr(0, 8)), ext(f.substr(8, 3));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  while (!ext.empty() && ext.back() == ' ') ext.pop_back();
  return ext.empty() ? base : base + "." + ext;
}

bool fcb_match(std::string_view pattern, std::string_view name) {
  for (size_t i = 0; i < 11; ++i)
    if (pattern[i] != '?' && dos_upper(pattern[i]) != dos_upper(name[i])) return false;
  return true;
}

}  // namespace bx::engine
