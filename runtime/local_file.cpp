#include "runtime/local_file.h"

#include <filesystem>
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
  std::string text;
  if (bx::read_file(path.string(), text) != 0) return std::nullopt;
  return text;
}

bool write_local_file(std::string_view name, std::string_view content) {
  return bx::replace_file(resolve(name).string(), content, true, bx::Links::replace) == 0;
}

int read_named_file(const std::string& path, std::string& content) {
  return bx::read_file(path, content);
}

int write_named_file(const std::string& path, std::string_view content) {
  return bx::replace_file(path, content);
}

}  // namespace bx
