// bxcmd: runs DOS batch files on Linux.
#include <cstdio>

int main() {
  std::puts("bxcmd: the batch interpreter is being built.");
  return 0;
}
