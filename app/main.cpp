#include <cstdio>

int main() {
  std::puts("veltrane: under construction");
  return 0;
}
