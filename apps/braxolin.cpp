// braxolin: the menu system.
#include <cstdio>

int main() {
  std::puts("Braxolin: the menu system is being built.");
  return 0;
}
