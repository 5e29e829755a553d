#pragma once
// The armed car: twin cannon shells, and a rack of three missiles with an on-screen counter
// whose button goes once the third is fired. Never refilled within a play scene.

#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

using engine::GameObject;
using engine::Ref;

class CarOn : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "CarOn";

  engine::List<Ref<GameObject>> Jet;  // the armed car's parts of each robot
  engine::List<engine::Template> Shoot_prefabs;
  engine::Template Shoot_prefab;  // this robot's shell, set at start
  Ref<engine::AudioSource> fire_sound;
  // Found among the car's own objects by the tags "Shoot1", "Shoot2" and "Shoot3" after every
  // frame's updates while empty.
  Ref<GameObject> shoot_1, shoot_2, shoot_3;
  engine::Template Mizzile_prefab;
  Ref<GameObject> Mizzilebutton;  // has an animation controller
  int32_t count = 3;              // missiles left
  Ref<engine::Text> counting;

  void Start() override;
  void LateUpdate() override;
  void tank_shooting();
  void mizzile_shoot();

  static void Describe(engine::TypeBuilder<CarOn>& t);

 private:
  void FindFirePoints();
};

}  // namespace game
