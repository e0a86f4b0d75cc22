// Packs the help sources (help/*.txt) into the help file BRAXOLIN.HLP.
//
// A source file holds sections, each opened by a line "== NNN" (a context
// number of three digits) and running to the next such line. Text lines
// are at most 72 characters (the width of the help window). In the help
// file every section is the marker "-HLEVEL-" with the number, followed by
// its packed text; a section ends where the marker of the next number
// begins, so a marker is added after every last section of a group.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "native/decrypt.h"

namespace {

bool read_sections(const std::filesystem::path& file, std::map<int, std::string>& out) {
  std::ifstream in(file);
  std::string line;
  int current = -1;
  std::vector<std::string> lines;
  int lineno = 0;
  auto flush = [&] {
    if (current < 0) return;
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i) text += "\r\n";
      text += lines[i];
    }
    out[current] = text;
    lines.clear();
  };
  while (std::getline(in, line)) {
    ++lineno;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("== ", 0) == 0) {
      flush();
      std::string number = line.substr(3);
      while (!number.empty() && number.back() == ' ') number.pop_back();
      bool digits = !number.empty() && number.size() <= 3 &&
                    number.find_first_not_of("0123456789") == std::string::npos;
      current = digits ? std::stoi(number) : -1;
      if (current < 1 || out.count(current)) {
        std::fprintf(stderr, "%s:%d: bad or repeated section number\n", file.c_str(), lineno);
        return false;
      }
      continue;
    }
    if (line.size() > 72) {
      std::fprintf(stderr, "%s:%d: line longer than 72 characters\n", file.c_str(), lineno);
      return false;
    }
    if (current < 0 && !line.empty()) {
      std::fprintf(stderr, "%s:%d: text before the first section\n", file.c_str(), lineno);
      return false;
    }
    lines.push_back(line);
  }
  flush();
  return true;
}

std::string marker(int n) {
  std::string num = std::to_string(n);
  return "-HLEVEL-" + std::string(3 - std::min<size_t>(3, num.size()), ' ') + num;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bxhelppack OUTPUT SOURCE...\n");
    return 2;
  }
  std::map<int, std::string> sections;
  for (int i = 2; i < argc; ++i)
    if (!read_sections(argv[i], sections)) return 1;
  std::string out;
  for (auto it = sections.begin(); it != sections.end(); ++it) {
    auto packed = bx::pack_help_text(it->second);
    if (!packed) {
      std::fprintf(stderr, "section %d holds a byte the help file reserves\n", it->first);
      return 1;
    }
    out += marker(it->first) + *packed;
    auto next = std::next(it);
    if (next == sections.end() || next->first != it->first + 1) out += marker(it->first + 1);
  }
  std::filesystem::path tmp = std::string(argv[1]) + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary);
    f << out;
    f.close();
    if (!f) {
      std::fprintf(stderr, "cannot write %s\n", tmp.c_str());
      return 1;
    }
  }
  std::filesystem::rename(tmp, argv[1]);
  return 0;
}
