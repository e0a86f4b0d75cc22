#pragma once
// A temporary drive C: holding the default menu table with its index, as a
// first run of braxolin leaves it, for the benchmarks that start the menu.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/scratch.h"
#include "core/menutable.h"
#include "dos/drives.h"
#include "platform/headless_terminal.h"
#include "runtime/rt_state.h"

namespace bx::bench {

struct MenuDrive {
  std::filesystem::path dir;
  // also runs in the drive's folder after the table is made (for files a
  // benchmark needs beside it)
  explicit MenuDrive(const char* name, const std::function<void()>& also = {}) {
    dir = scratch_dir(name);
    std::string drive_map = "C=" + dir.string();
    std::string err;
    dos::init_drives(drive_map.c_str(), nullptr, &err);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    rt_install(std::make_unique<HeadlessTerminal>());
    MENU_MAKE();
    MENU_OPEN();
    DBCLOSEALL();
    if (also) also();
    std::filesystem::current_path(old);
  }
  ~MenuDrive() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  MenuDrive(const MenuDrive&) = delete;
  MenuDrive& operator=(const MenuDrive&) = delete;
};

}  // namespace bx::bench
