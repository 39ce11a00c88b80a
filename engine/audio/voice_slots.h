#pragma once
// The voice table both backends share, so their voice ids, stealing and stale-id rules are
// the same. Each slot carries the backend's own payload (a source name, a play position).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/voice.h"

namespace vt::audio {

template <class Payload>
class VoiceSlots {
 public:
  explicit VoiceSlots(std::size_t capacity) : slots_(capacity) {}

  std::size_t capacity() const { return slots_.size(); }

  std::size_t activeCount() const {
    std::size_t count = 0;
    for (const Slot& slot : slots_) count += slot.active ? 1 : 0;
    return count;
  }

  // The active slot `id` names, or nullopt for stale and default ids.
  std::optional<std::uint32_t> resolve(VoiceId id) const {
    if (!id.valid() || id.index >= slots_.size()) return std::nullopt;
    const Slot& slot = slots_[id.index];
    if (!slot.active || slot.generation != id.generation) return std::nullopt;
    return id.index;
  }

  // Where a new voice goes: a free slot, else the oldest active voice that does not loop
  // (the caller ends it first), else nullopt.
  std::optional<std::uint32_t> slotForNewVoice() const {
    std::optional<std::uint32_t> oldest;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      const Slot& slot = slots_[i];
      if (!slot.active) return i;
      if (slot.loop) continue;
      if (!oldest || slot.startOrder < slots_[*oldest].startOrder) oldest = i;
    }
    return oldest;
  }

  // Occupies a free slot and returns the id naming it.
  VoiceId activate(std::uint32_t index, bool loop, Payload payload) {
    Slot& slot = slots_[index];
    slot.active = true;
    slot.loop = loop;
    slot.startOrder = nextStartOrder_++;
    slot.payload = std::move(payload);
    return VoiceId{index, slot.generation};
  }

  // Frees the slot; every id that named it goes stale.
  void release(std::uint32_t index) {
    Slot& slot = slots_[index];
    slot.active = false;
    slot.payload = Payload{};
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
  }

  bool isActive(std::uint32_t index) const { return slots_[index].active; }
  bool loops(std::uint32_t index) const { return slots_[index].loop; }
  void setLoop(std::uint32_t index, bool loop) { slots_[index].loop = loop; }
  Payload& payload(std::uint32_t index) { return slots_[index].payload; }
  const Payload& payload(std::uint32_t index) const { return slots_[index].payload; }

 private:
  struct Slot {
    std::uint32_t generation = 1;
    bool active = false;
    bool loop = false;
    std::uint64_t startOrder = 0;
    Payload payload{};
  };

  std::vector<Slot> slots_;
  std::uint64_t nextStartOrder_ = 0;
};

}  // namespace vt::audio
