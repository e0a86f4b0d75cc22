// The table engine on a contact table of 100,000 records: opening it with
// building its NAME index (the contact manager does this at every start),
// and a full locate that finds nothing (its search on NAME, NOTES and
// COMPANY, upper-cased), each against the floor of a plain read of the same
// file (23 MB) measured in the same run (reported as vs_read). Goals: open
// and index within 12 times the plain read: reading the table is one read,
// sorting 100,000 names about five and writing the index file about two;
// a full scan within 3 times: the search (the contact manager's, which
// finds candidates for the first letter with memchr) about one read over
// three fields, the stepping from record to record and the field access
// the rest.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/temp_drive.h"
#include "bench/timing.h"
#include "dos/drives.h"
#include "platform/ascii_case.h"
#include "runtime/dbf_format.h"
#include "runtime/set.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace {

using namespace bx;

constexpr uint32_t kRecords = 100000;

std::string pick(uint32_t& seed, const char* const* words, int n) {
  seed = seed * 1103515245u + 12345u;
  return words[(seed >> 16) % static_cast<uint32_t>(n)];
}

// A drive C: in a temporary folder holding CONTACT.DBF, written directly in
// the table layout so that setting up takes no time worth waiting for.
class ContactDrive {
 public:
  ContactDrive() {
    SET(Set::DELETED, true);

    std::vector<dbf::Field> fields = {
        {"NAME", 'C', 30, 0, 0},      {"COMPANY", 'C', 30, 0, 0},   {"ADDRESS", 'C', 30, 0, 0},
        {"CITY", 'C', 30, 0, 0},      {"ST", 'C', 2, 0, 0},         {"ZIPCODE", 'C', 10, 0, 0},
        {"HOMEPHONE", 'C', 12, 0, 0}, {"WORKPHONE", 'C', 12, 0, 0}, {"FAXPHONE", 'C', 12, 0, 0},
        {"PAGER", 'C', 12, 0, 0},     {"NOTES", 'C', 30, 0, 0}};
    dbf::check_fields(fields);
    static const char* const first[] = {"Ann",  "Bob",  "Carla", "Dmitri", "Eve",  "Farid", "Gwen",
                                        "hans", "Ines", "Jo",    "Kofi",   "Lena", "Mia",   "Nils"};
    static const char* const last[] = {"Smith", "Jones",  "Garcia", "Nguyen", "Okafor",   "Berg",
                                       "Rossi", "Tanaka", "Novak",  "Silva",  "Kowalski", "Moreau"};
    static const char* const words[] = {"Acme",     "Globex", "Initech",
                                        "Umbrella", "Hooli",  "Vandelay"};
    std::string image = dbf::build_header(fields, kRecords, 1994, 8, 15);
    uint32_t seed = 42;
    for (uint32_t r = 0; r < kRecords; ++r) {
      std::string rec = " ";
      std::string name =
          pick(seed, last, 12) + ", " + pick(seed, first, 14) + " " + std::to_string(r);
      std::string values[] = {name,
                              pick(seed, words, 6) + " Inc",
                              "1 Main St",
                              "Bayport",
                              "OR",
                              "97000",
                              "503-555-0100",
                              "503-555-0101",
                              "   -   -    ",
                              "   -   -    ",
                              "met at " + pick(seed, words, 6)};
      for (size_t i = 0; i < fields.size(); ++i) rec += dbf::encode(fields[i], values[i]);
      image += rec;
    }
    image += dbf::kEndOfFile;
    std::ofstream(drive_.root() / "CONTACT.DBF", std::ios::binary) << image;
  }
  ~ContactDrive() { DBCLOSEALL(); }

 private:
  bx::bench::TempDrive drive_{"bxbench"};
};

ContactDrive& drive() {
  static ContactDrive d;
  return d;
}

double g_read_ms = 0;

// The floor: the whole file read into memory with one read.
void BM_PlainReadContacts(benchmark::State& state) {
  drive();
  bx::bench::Timed timed(state, nullptr, "", &g_read_ms);
  // The buffer is made once: the floor is the read, not the memory.
  struct stat sb;
  ::stat("CONTACT.DBF", &sb);
  std::string bytes(static_cast<size_t>(sb.st_size), '\0');
  for (auto _ : state) {
    timed.start();
    int fd = ::open("CONTACT.DBF", O_RDONLY | O_CLOEXEC);
    ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (n != sb.st_size) state.SkipWithError("short read");
    benchmark::DoNotOptimize(bytes.data());
    timed.stop();
  }
}
BENCHMARK(BM_PlainReadContacts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OpenAndIndexContacts(benchmark::State& state) {
  drive();
  bx::bench::Timed timed(state, &g_read_ms, "vs_read");
  for (auto _ : state) {
    timed.start();
    DBUSEAREA(false, "CONTACT.DBF");
    DBCREATEIN("CONTACT.NAM", "NAME");
    benchmark::DoNotOptimize(RECNO());
    timed.stop();
    DBCLOSEALL();
  }
}
BENCHMARK(BM_OpenAndIndexContacts)->UseManualTime()->Unit(benchmark::kMillisecond);

// The search as the contact manager's code reads: fields by position, the
// stored bytes without copies.
void BM_LocateFullScan(benchmark::State& state) {
  drive();
  DBUSEAREA(false, "CONTACT.DBF");
  DBCREATEIN("CONTACT.NAM", "NAME");
  const int name = FIELDPOS("NAME"), notes = FIELDPOS("NOTES"), company = FIELDPOS("COMPANY");
  const std::string text = "NOBODY";
  {
    bx::bench::Timed timed(state, &g_read_ms, "vs_read");
    for (auto _ : state) {
      timed.start();
      CMD_DBLOCATE([&] {
        return bx::contains_upper(FIELDVIEW(name), text) ||
               bx::contains_upper(FIELDVIEW(notes), text) ||
               bx::contains_upper(FIELDVIEW(company), text);
      });
      timed.stop();
      if (FOUND()) state.SkipWithError("found a record");
    }
  }
  DBCLOSEALL();
}
BENCHMARK(BM_LocateFullScan)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same search written with copies of the fields (FIELDGET, UPPER, AT),
// for comparison.
void BM_LocateFullScanWithCopies(benchmark::State& state) {
  drive();
  DBUSEAREA(false, "CONTACT.DBF");
  DBCREATEIN("CONTACT.NAM", "NAME");
  const std::string text = "NOBODY";
  {
    bx::bench::Timed timed(state, &g_read_ms, "vs_read");
    for (auto _ : state) {
      timed.start();
      CMD_DBLOCATE([&] {
        return AT(text, UPPER(FIELDGET("NAME"))) > 0 || AT(text, UPPER(FIELDGET("NOTES"))) > 0 ||
               AT(text, UPPER(FIELDGET("COMPANY"))) > 0;
      });
      timed.stop();
      if (FOUND()) state.SkipWithError("found a record");
    }
  }
  DBCLOSEALL();
}
BENCHMARK(BM_LocateFullScanWithCopies)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
