#pragma once
// Spawners that place helper bows for the current level (level_rules.h) and bring each back
// 0.5 s after it is gone, so a spawned helper can be used any number of times in a level; and
// the trigger that switches two hidden objects on.

#include "engine/core/component.h"
#include "engine/core/instantiate.h"
#include "engine/core/ref.h"

namespace vt::rope {

class ArrowHelpInstance : public Component {
 public:
  PrefabRef ArrowHelper;  // template of a single helper bow
  ObjectRef obj;          // the first helper
  ObjectRef obj2;         // the second, at the levels that have two

  void Start() override;
  void Update() override;
  // Makes again whichever helper is gone; queued requests after the first find nothing to do.
  void NewArrowHelper();
};

class ArrowHelpInstance2 : public Component {
 public:
  PrefabRef ArrowHelper2;  // template of a double helper bow
  ObjectRef obj;

  void Start() override;
  void Update() override;
  void NewArrowHelper2();
};

class arrowhelperactivateontrigger : public Component {
 public:
  ObjectRef a1, a2;

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace vt::rope
