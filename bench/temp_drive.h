#pragma once
// An empty drive C: in a new scratch folder, which is the current
// directory while it lives; at the end the folder goes with all in it.
#include <filesystem>
#include <string>

#include "bench/scratch.h"
#include "dos/drives.h"

namespace bx::bench {

class TempDrive {
 public:
  // name: the start of the folder's name
  explicit TempDrive(const char* name) {
    root_ = scratch_dir(name);
    std::filesystem::current_path(root_);
    std::string drive_map = "C=" + root_.string();
    dos::init_drives(drive_map.c_str(), nullptr, nullptr);
  }
  ~TempDrive() {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(root_, ec);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace bx::bench
