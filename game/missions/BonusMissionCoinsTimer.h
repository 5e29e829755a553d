#pragma once
// The bonus-coin mission's countdown: when it runs out the level is won as it stands (no stars
// are written), the complete panel shows and the play controls go.

#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

using engine::GameObject;
using engine::Ref;

class BonusMissionCoinsTimer : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "BonusMissionCoinsTimer";

  float timevalue = 120;  // seconds left
  Ref<engine::Text> timertext;
  Ref<GameObject> MCPanel;
  Ref<GameObject> PlayerCanvas;
  Ref<GameObject> PlayerJoystick;
  Ref<GameObject> CarCanvas;
  Ref<GameObject> helicopterCanvas;
  Ref<GameObject> BikeCanvas;
  Ref<GameObject> Healthshowing;
  Ref<GameObject> MinMap;

  void Update() override;

  static void Describe(engine::TypeBuilder<BonusMissionCoinsTimer>& t);

 private:
  bool levelMarked_ = false;
};

}  // namespace game
