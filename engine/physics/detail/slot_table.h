#pragma once
// Slots addressed by index + generation: Box2D user data stores these handles, never
// pointers, so a record removed while Box2D still reports it resolves to nothing.
// Pointers returned by get() are invalidated by the next add().

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/physics_types.h"

namespace vt::physics_detail {

template <class T>
class SlotTable {
 public:
  PhysicsHandle add(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = uint32_t(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.value = std::move(value);
    s.live = true;
    ++live_;
    ++changes_;
    return {index, s.generation};
  }

  T* get(PhysicsHandle h) {
    if (h.index >= slots_.size()) return nullptr;
    Slot& s = slots_[h.index];
    return s.live && s.generation == h.generation ? &s.value : nullptr;
  }
  const T* get(PhysicsHandle h) const { return const_cast<SlotTable*>(this)->get(h); }

  void remove(PhysicsHandle h) {
    if (!get(h)) return;
    Slot& s = slots_[h.index];
    s.live = false;
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.value = T{};
    free_.push_back(h.index);
    --live_;
    ++changes_;
  }

  // Slot positions for index loops that tolerate additions and removals on the way.
  uint32_t capacity() const { return uint32_t(slots_.size()); }
  T* at(uint32_t index) {
    return index < slots_.size() && slots_[index].live ? &slots_[index].value : nullptr;
  }
  const T* at(uint32_t index) const { return const_cast<SlotTable*>(this)->at(index); }
  PhysicsHandle handleAt(uint32_t index) const { return {index, slots_[index].generation}; }
  size_t liveCount() const { return live_; }
  // Goes up with every add and remove: what get() resolves to holds while it stays.
  uint64_t changes() const { return changes_; }

 private:
  struct Slot {
    T value{};
    uint32_t generation = 1;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  uint64_t changes_ = 0;
};

}  // namespace vt::physics_detail
