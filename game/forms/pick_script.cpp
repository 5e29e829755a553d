/*
 * Swaps the car in reach for a thrown copy. Update fills empty references and keeps the template
 * that matches the detected car's number; a press goes through pick_Car, which starts the grab, to
 * Throw, a routine that spreads the swap, the hold and the launch over timed waits.
 */
#include "game/forms/pick_script.h"

#include "game/forms/detection.h"
#include "platform/core/Collider.h"
#include "platform/nav/NavMeshAgent.h"

namespace game {

using engine::Quat;
using engine::Rigidbody;
using engine::Vec3;

void pick_script::Update() {
  if (!Player) Player = FindWithTag("Player");
  if (!anim && Player) anim = Player->GetComponent<engine::Animator>();
  if (!Generate_Pos) Generate_Pos = FindWithTag("generate_car");
  // Car numbers start at 1: number 3 takes kinds[2], which is car3. A number outside 1 to 7 keeps
  // the last choice.
  const Template* kinds[] = {&car1, &car2, &car3, &car4, &car5, &car6, &car7};
  int kind = detection::current_car_No;
  if (kind >= 1 && kind <= 7) Child_Current_Car = *kinds[kind - 1];
}

void pick_script::pick_Car() {
  // Before any car was ever in reach there is nothing to grab.
  Ref<GameObject> car = detection::current_car;
  if (!car) return;
  // One car, one throw: a second press while the first grab is under way would copy it again.
  if (throwing_) return;
  throwing_ = true;
  if (auto* agent = car->FindComponent<engine::NavMeshAgent>()) agent->Stop();
  anim->Play("Giant2HandGrab");
  StartRoutine(Throw(car));
}

// Takes the car by value: the routine outlives pick_Car's local variable, so a reference would
// dangle after the first wait.
Routine pick_script::Throw(Ref<GameObject> car) {
  co_await engine::Wait(1.25);
  Ref<GameObject> copy =
      &Spawn(Child_Current_Car, Generate_Pos->GetTransform().GetPosition(), car->GetTransform().GetRotation());
  car->SetActive(false);
  pickButton->SetActive(false);
  co_await engine::Wait(0.1);
  copy->GetComponent<Rigidbody>()->isKinematic = true;
  co_await engine::Wait(0.9);
  Rigidbody& body = copy->GetComponent<Rigidbody>().Need();
  body.useGravity = true;
  // A kinematic body ignores forces, so this has to come before AddForce.
  body.isKinematic = false;
  copy->GetTransform().SetRotation(Quat::Euler({25, 10, 45}));
  Vec3 f = Player->GetTransform().GetForward();
  // The lift is fixed whatever the heading's pitch: facing (0, 0, 1) gives (0, 160, 2000).
  body.AddForce({f.x * 2000, 160, f.z * 2000});
  Destroy(*copy, 10.0);
  // Reached 1.25 + 0.1 + 0.9 = 2.25 s after the press; from here a new press counts.
  throwing_ = false;
}

void pick_script::Describe(engine::TypeBuilder<pick_script>& t) {
  t.Field("Player", &pick_script::Player)
      .Field("anim", &pick_script::anim)
      .Field("car1", &pick_script::car1)
      .Field("car2", &pick_script::car2)
      .Field("car3", &pick_script::car3)
      .Field("car4", &pick_script::car4)
      .Field("car5", &pick_script::car5)
      .Field("car6", &pick_script::car6)
      .Field("car7", &pick_script::car7)
      .Field("pickButton", &pick_script::pickButton)
      .Field("Generate_Pos", &pick_script::Generate_Pos)
      .Field("Child_Current_Car", &pick_script::Child_Current_Car)
      .Operation("pick_Car", &pick_script::pick_Car);
}

}  // namespace game
