#pragma once
// The help around the first levels: the how-to-play screen before level 1, the level-1 drag
// hint, the tutorial pop-up's text, the level-50 instructions overlay and the game-over
// caption of level 50.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace vt::rope {

class HowToPlay : public Component {
 public:
  ObjectRef howToPlay;
  float startTime = 0;
  ObjectRef okButton;
  void Start() override;
  void Update() override;
  void LoadLevel();
};

class Tutorial : public Component {
 public:
  ObjectRef Hand, Text1, Text2, RawImage;
  void Start() override;
  void Update() override;
};

class TutorialPopLocalz : public Component {
 public:
  ObjectRef TextTut;
  void Start() override;
};

class SpecialInstructions : public Component {
 public:
  void Awake() override;
  void Update() override;
};

class GameOverAssignments : public Component {
 public:
  ObjectRef gameOverText;
  void Start() override;
};

}  // namespace vt::rope
