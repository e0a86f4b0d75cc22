#include "platform/program_files.h"

#include <filesystem>

#include "platform/hostfile.h"

namespace bx {
namespace {

std::optional<std::vector<std::string>>& override_dirs() {
  static std::optional<std::vector<std::string>> dirs;
  return dirs;
}

}  // namespace

std::vector<std::string> program_file_dirs() {
  if (override_dirs()) return *override_dirs();
  std::vector<std::string> dirs;
#ifdef BX_DATADIR
  dirs.emplace_back(BX_DATADIR);
#endif
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
#ifdef BX_DATADIR_FROM_BIN
    dirs.push_back((exe.parent_path() / BX_DATADIR_FROM_BIN).lexically_normal().string());
#endif
    dirs.push_back(exe.parent_path().string());
  }
  return dirs;
}

std::string read_program_file(std::string_view name) {
  for (const std::string& dir : program_file_dirs()) {
    std::string text;
    if (bx::read_file((std::filesystem::path(dir) / name).string(), text) == 0 && !text.empty())
      return text;
  }
  return {};
}

void set_program_file_dirs(std::optional<std::vector<std::string>> dirs) {
  override_dirs() = std::move(dirs);
}

}  // namespace bx
