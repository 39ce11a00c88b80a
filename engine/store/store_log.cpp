#include "engine/store/store_log.h"

#include <cstdio>
#include <string>

namespace vt {

void logStoreError(std::string_view message) {
  // One fputs per line keeps lines from different threads or processes from interleaving.
  std::string line = "store: ";
  line.append(message);
  line.push_back('\n');
  std::fputs(line.c_str(), stderr);
}

}  // namespace vt
