#include "app/memory_policy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vt::app {

void returnFreedMemory() {
#if defined(__GLIBC__)
  // A fixed threshold also turns off the C library's raising of it after each free.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void FreedMemoryReturner::onSceneLoaded(Engine&, const std::string&) {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace vt::app
