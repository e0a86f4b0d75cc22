// The contact import and export of `braxolin --import-contacts` and
// `--export-contacts` against what a Linux user would reach for instead:
// abook's conversion (`abook --convert`), which reads 10,000 vCards into
// its own address book and writes them out again. Both run as programs
// from the start of the process to its end, interleaved round by round,
// and the ratio of the medians is the figure. Goals: the import within
// 2 times abook's, the export within 1.5 times.
//
// BX_BRAXOLIN names the braxolin to measure (default: ../braxolin beside
// this file's folder in the build tree). Without abook on PATH the
// benchmark says so and ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/interleave.h"
#include "bench/run_program.h"
#include "bench/scratch.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCards = 10000;
constexpr int kRounds = 15;

fs::path braxolin_path() {
  if (const char* p = std::getenv("BX_BRAXOLIN")) return p;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "braxolin";
}

bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "";
  size_t pos = 0;
  while (pos <= p.size()) {
    size_t end = p.find(':', pos);
    if (end == std::string::npos) end = p.size();
    fs::path dir = p.substr(pos, end - pos);
    if (!dir.empty() && ::access((dir / name).c_str(), X_OK) == 0) return true;
    pos = end + 1;
  }
  return false;
}

// A vCard 3.0 of the kind phones and Gmail write: name, organisation,
// address, three typed numbers, e-mail and a note.
std::string cards() {
  std::string out;
  for (int i = 0; i < kCards; ++i) {
    std::string n = std::to_string(i);
    std::string d4 = std::to_string(1000 + i % 9000);
    out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    out += "FN:Person " + n + " Example\r\n";
    out += "N:Example;Person " + n + ";;;\r\n";
    out += "ORG:Company " + n + "\r\n";
    out += "ADR;TYPE=WORK:;;" + n + " Main Street;Springfield;IL;62701;USA\r\n";
    out += "TEL;TYPE=HOME,VOICE:(217) 555-" + d4 + "\r\n";
    out += "TEL;TYPE=WORK,VOICE:217-556-" + d4 + "\r\n";
    out += "TEL;TYPE=CELL:+1 217 557 " + d4 + "\r\n";
    out += "EMAIL;TYPE=INTERNET:person" + n + "@example.com\r\n";
    out += "NOTE:Met at the fair\r\n";
    out += "END:VCARD\r\n";
  }
  return out;
}

// Runs a program in dir; its time in ms, or a negative number when it
// failed.
double run(const std::vector<std::string>& args, const fs::path& dir) {
  return bx::bench::run_ms(args, dir);
}

using bx::bench::median;

struct Row {
  const char* what;
  std::vector<double> ours, floor;
  double goal;
};

}  // namespace

int main() {
  if (!on_path("abook")) {
    std::printf("contacts_bench: skipped, abook is not installed (Debian package abook)\n");
    return 0;
  }
  fs::path dir = bx::bench::scratch_dir("bxcontacts");
  ::setenv("BRAXOLIN_DRIVES", ("C=" + dir.string()).c_str(), 1);
  ::setenv("HOME", dir.c_str(), 1);  // abook reads no one's settings
  std::ofstream(dir / "cards.vcf", std::ios::binary) << cards();

  const std::string brax = braxolin_path().string();
  const std::string vcf = (dir / "cards.vcf").string();
  const std::string book = (dir / "book").string();
  const std::string table = (dir / "CONTACT.DBF").string();
  auto import_ours = [&] {
    fs::remove(table);
    return run({brax, "--import-contacts", vcf}, dir);
  };
  auto import_abook = [&] {
    fs::remove(book);
    return run({"abook", "--convert", "--informat", "vcard", "--infile", vcf, "--outformat",
                "abook", "--outfile", book},
               dir);
  };
  auto export_ours = [&] { return run({brax, "--export-contacts", "out.vcf"}, dir); };
  auto export_abook = [&] {
    fs::remove(dir / "abook.vcf");  // abook writes no file over another
    return run({"abook", "--convert", "--informat", "abook", "--infile", book, "--outformat",
                "vcard", "--outfile", (dir / "abook.vcf").string()},
               dir);
  };

  Row rows[] = {{"import of 10,000 vCards", {}, {}, 2.0},
                {"export of 10,000 contacts", {}, {}, 1.5}};
  bool failed = false;
  // One warm-up each, then the rounds, ours and abook's by turns.
  for (int round = -1; round < kRounds && !failed; ++round) {
    double a = import_abook(), b = import_ours(), c = export_abook(), d = export_ours();
    if (a < 0 || b < 0 || c < 0 || d < 0) failed = true;
    if (round < 0) continue;
    rows[0].floor.push_back(a);
    rows[0].ours.push_back(b);
    rows[1].floor.push_back(c);
    rows[1].ours.push_back(d);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (failed) {
    std::fprintf(stderr, "contacts_bench: a run failed (%s)\n", brax.c_str());
    return 1;
  }
  std::printf("%-28s %12s %12s %8s %6s\n", "", "braxolin ms", "abook ms", "ratio", "goal");
  for (const Row& r : rows) {
    double ours = median(r.ours), floor = median(r.floor);
    std::printf("%-28s %12.1f %12.1f %8.2f %6.1f %s\n", r.what, ours, floor, ours / floor, r.goal,
                ours / floor <= r.goal ? "met" : "NOT MET");
  }
  return 0;
}
