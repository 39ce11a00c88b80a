#pragma once
// The enabled components of one kind (cameras, renderers, canvases), kept by their own
// OnEnable/OnDisable so drawing never walks the whole object tree. Entries are live: the engine
// always runs OnDisable before a component is freed. Holds components of every world; callers
// filter by world.

#include <algorithm>
#include <vector>

namespace vt {

template <class T>
class EnabledList {
 public:
  static void add(T* item) { items().push_back(item); }
  static void remove(T* item) { std::erase(items(), item); }
  // In the order they were enabled.
  static const std::vector<T*>& all() { return items(); }

 private:
  static std::vector<T*>& items() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace vt
