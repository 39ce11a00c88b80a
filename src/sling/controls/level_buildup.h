#pragma once
// Makes a level's structure appear piece by piece: every object under the build-up is hidden
// when the scene opens and shown again 0.2 s after the one before it, with a short effect.
// The round has already collected its pieces, so hidden ones still belong to the level.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"

namespace vt::sling {

class LevelBuildup : public Component {
 public:
  static inline Ref<LevelBuildup> Instance;
  std::vector<ObjectRef> objs;  // the build-up's own object first, then depth-first
  PrefabRef effect;
  bool built = false;  // every piece is shown

  static constexpr float kStepSeconds = 0.2f;
  static constexpr float kEffectSeconds = 2.0f;

  void Start() override;
  Co BuildIt();
};

}  // namespace vt::sling
