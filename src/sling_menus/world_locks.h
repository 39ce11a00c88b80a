#pragma once
// Lock overlays that markers placed in the scenes remove: a marker stores its lock as open
// when it is created, and the manager hides each overlay whose lock is open.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::sling_menus {

class worldlockmanager : public Component {
 public:
  ObjectRef worldlock1, worldlock2, worldlock3;
  void Update() override;
};

// Stores "worldlock1" = 1 (and flushes) when created; likewise unlock60 and unlock90.
class unlock30 : public Component {
 public:
  void Awake() override;
};
class unlock60 : public Component {
 public:
  void Awake() override;
};
class unlock90 : public Component {
 public:
  void Awake() override;
};

}  // namespace vt::sling_menus
