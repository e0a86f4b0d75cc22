// Fuzz target: a table file (and an index file for it) from any bytes.
// Opening, walking every row, building and attaching an index must end in
// a settled error or a sound table, never in a crash. The input is the
// length of the table part (two bytes, little-endian), the table file and
// then the index file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "dos/drives.h"
#include "runtime/dbf_format.h"
#include "runtime/dbf_index.h"
#include "runtime/error.h"
#include "runtime/set.h"
#include "runtime/tables.h"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
  static const fs::path dir = [] {
    // BX_FUZZ_DIR names the folder to work in (tools/check makes one and
    // removes it); else one in memory, as the files change for every input.
    const char* given = std::getenv("BX_FUZZ_DIR");
    fs::path base = given && *given                ? fs::path(given)
                    : fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                   : fs::temp_directory_path();
    fs::path d = fs::absolute(base / ("bxfuzz-" + std::to_string(::getpid())));
    fs::create_directories(d);
    // The working directory stays where libFuzzer keeps its corpus; the
    // files are named with the drive, so the map alone is enough.
    std::string drive_map = "C=" + d.string();
    bx::dos::init_drives(drive_map.c_str(), nullptr, nullptr);
    return d;
  }();
  return dir;
}

void write(const char* name, const uint8_t* data, size_t size) {
  std::ofstream(folder() / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void walk() {
  int fields = static_cast<int>(bx::DBSTRUCT().size());
  for (bx::DBGOTOP(); !bx::DBEOF(); bx::DBSKIP())
    for (int i = 1; i <= fields; ++i) bx::FIELDGET(i);
  for (bx::DBGOBOTTOM(); !bx::DBBOF(); bx::DBSKIP(-1)) {
    if (bx::RECNO() > bx::LASTREC()) break;
  }
}

// The index reader on its own, with the stamp taken from the index itself,
// so that its checks of the entries are reached too.
void read_index_directly(std::string_view table, std::string_view index) {
  bx::dbf::Header h;
  if (!bx::dbf::parse_header(table, table.size(), h).empty()) return;
  bx::dbf::KeyView kv;
  kv.records = table.data() + h.header_len;
  kv.record_len = static_cast<size_t>(h.record_len);
  kv.key_offset = static_cast<size_t>(h.fields[0].offset);
  kv.key_len = static_cast<size_t>(h.fields[0].len);
  if (index.size() < 48) return;
  bx::dbf::IndexStamp stamp;
  stamp.key = bx::dbf::index_key_name(index);
  stamp.count = h.count;
  stamp.table_mtime_ns = static_cast<int64_t>(bx::dbf::get_u32(index.data() + 32)) |
                         (static_cast<int64_t>(bx::dbf::get_u32(index.data() + 36)) << 32);
  stamp.table_size = static_cast<int64_t>(bx::dbf::get_u32(index.data() + 40)) |
                     (static_cast<int64_t>(bx::dbf::get_u32(index.data() + 44)) << 32);
  bx::dbf::Order order;
  bx::dbf::read_index(index, kv, stamp, order);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folder();
  bx::ERRORBLOCK([](const bx::ErrorRecord&) { return bx::ErrorAnswer{0}; });
  bx::SET(bx::Set::DELETED, true);
  size_t table = size >= 2 ? data[0] | (data[1] << 8) : 0;
  if (size >= 2) {
    data += 2;
    size -= 2;
  }
  if (table > size) table = size;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  read_index_directly(bytes.substr(0, table), bytes.substr(table));
  write("T.DBF", data, table);
  write("T.NDX", data + table, size - table);
  if (bx::DBUSEAREA(false, "C:\\T.DBF", {}, false, true)) {
    walk();
    bx::DbStruct s = bx::DBSTRUCT();
    if (!s.empty()) {
      bx::DBSETINDEX("C:\\T.NDX", s[0].name);
      walk();
    }
  }
  bx::DBCLOSEALL();
  return 0;
}
