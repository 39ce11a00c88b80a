/*
 * Loads a library at run time and looks up its functions by name, returning failures as text.
 */
#include "engine/services/shared_library.h"

#include <dlfcn.h>

namespace vt {

bool SharedLibrary::open(const char* soname, std::string& error) {
  soname_ = soname;
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
  // library's symbols from resolving those of libraries loaded later.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error = std::string(soname) + " cannot be loaded: " + (why ? why : "no reason given");
  }
  return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name, std::string& error) {
  if (!handle_) {
    error = soname_ + " is not loaded";
    return nullptr;
  }
  dlerror();
  void* found = dlsym(handle_, name);
  if (!found) error = soname_ + " has no " + name;
  return found;
}

}  // namespace vt
