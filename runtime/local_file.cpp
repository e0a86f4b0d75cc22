#include "runtime/local_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/hostfile.h"
#include "runtime/strings.h"

namespace fs = std::filesystem;

namespace bx {
namespace {

// The entry of the current directory that a DOS name stands for.
fs::path resolve(std::string_view name) {
  fs::path exact{std::string(name)};
  std::error_code ec;
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  std::string wanted = UPPER(name);
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (UPPER(entry) == wanted) return entry;
  }
  return exact;
}

}  // namespace

bool local_file_exists(std::string_view name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(resolve(name), ec));
}

std::optional<std::string> read_local_file(std::string_view name) {
  fs::path path = resolve(name);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

bool write_local_file(std::string_view name, std::string_view content) {
  return bx::replace_file(resolve(name).string(), content, true, bx::Links::replace) == 0;
}

}  // namespace bx
