#pragma once
// The robot grabs the parked car in reach and throws a copy of it: the grab plays, the car
// goes and its copy appears in the robot's hands, is held, then flies off along the robot's
// heading and is gone 10 s later.

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::Template;

class pick_script : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "pick_script";

  Ref<GameObject> Player;                             // tagged "Player"; found again whenever empty
  Ref<engine::Animator> anim;                         // the player's; taken again whenever empty
  Template car1, car2, car3, car4, car5, car6, car7;  // the throwable copy of each kind
  Ref<GameObject> pickButton;
  Ref<GameObject> Generate_Pos;  // tagged "generate_car"; found again whenever empty
  Template Child_Current_Car;    // the copy matching the car in reach

  void Update() override;
  /// The pick-up button.
  void pick_Car();

  static void Describe(engine::TypeBuilder<pick_script>& t);

 private:
  Routine Throw(Ref<GameObject> car);

  bool throwing_ = false;  // a grab is under way, from the press to the throw
};

}  // namespace game
