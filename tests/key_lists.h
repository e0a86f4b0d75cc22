#pragma once
// Key lists for tables of test cases: typed("abc") + std::vector<int>{K_END}.
#include <string>
#include <vector>

namespace bx::test {

inline std::vector<int> typed(const std::string& s) {
  std::vector<int> keys;
  for (unsigned char c : s) keys.push_back(c);
  return keys;
}

inline std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace bx::test
