#pragma once
// Small components the scenes wire to buttons and panels.

#include "engine/core/component.h"

namespace vt {

class GameObject;

// The master volume follows the stored "sound" switch every frame.
class soundsmanager : public Component {
 public:
  void Update() override;
};

class exithandle : public Component {
 public:
  void Exit();
};

class setactive : public Component {
 public:
  void EnableMenu(GameObject* menu);
  void DisableMenu(GameObject* menu);
};

// A placeholder the lose popup carries; it does nothing.
class losepopupscript : public Component {};

}  // namespace vt
