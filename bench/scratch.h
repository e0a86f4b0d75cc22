#pragma once
// A new, empty scratch folder for a benchmark: made by mkdtemp under
// $TMPDIR (else /tmp), so that runs side by side never share one and the
// user's choice of temporary folder holds.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace bx::bench {

// name: the start of the folder's name
inline std::filesystem::path scratch_dir(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + name + ".XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr)
    throw std::runtime_error("cannot make a scratch folder in " + tmpl);
  return tmpl;
}

}  // namespace bx::bench
