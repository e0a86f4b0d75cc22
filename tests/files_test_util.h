#pragma once
// Helpers of the file handler tests: a temporary drive C: with a fresh
// runtime, and the browser's and picker's list rows read back.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/shared.h"
#include "files/tree.h"
#include "runtime/strings.h"
#include "tests/harness.h"

namespace bx::test {

class FilesFixture {
 public:
  FilesFixture() {
    forget_browser();
    OOPS_DIR().clear();
  }
  // The rows of a list window as text, trailing blanks removed, up to the
  // first empty row.
  std::vector<std::string> rows(int top, int left, int width) const {
    std::vector<std::string> out;
    for (int r = top; r < top + 12; ++r) {
      std::string s = TRIM(h.at(r, left, width));
      if (s.empty()) break;
      out.push_back(s);
    }
    return out;
  }
  std::vector<std::string> browser_rows() const { return rows(7, 5, 44); }
  std::vector<std::string> picker_rows() const { return rows(9, 20, 40); }
  void executable(const std::string& rel, const std::string& body) const {
    drive.write(rel, "#!/bin/sh\n" + body + "\n");
    chmod(drive.host(rel).c_str(), 0755);
  }

  TempDrive drive;  // before the harness: the drive map is set up first
  Harness h;
};

}  // namespace bx::test
