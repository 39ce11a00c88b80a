#pragma once
// A shared library opened when a service first needs it instead of with the program: every
// library the program is linked against costs each start its loading and symbol binding, and
// the network and notification libraries bring dozens more with them.

#include <string>

namespace vt {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  // Kept open for the rest of the process: its functions may be called until the end.
  ~SharedLibrary() = default;

  // Opens `soname`; false with `error` when it cannot be loaded.
  bool open(const char* soname, std::string& error);
  // Points `function` at the library's `name` (of that type); false with `error` when missing.
  template <class F>
  bool bind(F*& function, const char* name, std::string& error) {
    function = reinterpret_cast<F*>(symbol(name, error));
    return function != nullptr;
  }

 private:
  void* symbol(const char* name, std::string& error);
  void* handle_ = nullptr;
  std::string soname_;
};

}  // namespace vt
