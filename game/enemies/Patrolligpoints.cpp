/*
 * Start picks the first waypoint and Update measures the distance to the current one, moving on
 * through GoTo once it is within StoppingDistance. The field number is always the waypoint being
 * headed for.
 */
#include "game/enemies/Patrolligpoints.h"

#include "platform/kits/EnemyKits.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {
// Searches the whole subtree below the object, but not the object itself.
void DisableRotators(const GameObject& object) {
  for (const auto& child : object.Children()) {
    for (engine::ObjectRotator* r : child->GetComponents<engine::ObjectRotator>()) r->SetEnabled(false);
    DisableRotators(*child);
  }
}
}  // namespace

engine::NavMeshAgent& Patrolligpoints::Agent() const {
  return GetGameObject().GetComponent<engine::NavMeshAgent>().Need();
}

// Sets index, destination and speed together, so Update measures against the point the agent was
// sent to.
void Patrolligpoints::GoTo(int index) {
  number = index;
  engine::NavMeshAgent& agent = Agent();
  agent.SetDestination(waypoints[number]->GetTransform().GetPosition());
  agent.speed = speed;
}

void Patrolligpoints::Start() {
  if (!sequenced) {
    number = GetWorld().GetRandom().Range(0, Count());
  } else if (Count() == 0) {
    return;
  }
  GoTo(number);
}

void Patrolligpoints::Update() {
  if (Stop) {
    Agent().Stop();
    return;
  }
  const float d = Vec3::Distance(GetTransform().GetPosition(), waypoints[number]->GetTransform().GetPosition());
  if (sequenced) {
    if (d >= static_cast<float>(StoppingDistance)) return;
    int next = number + 1;
    // With 4 waypoints, arriving at index 3 gives 4, which ends the round.
    if (next == Count()) {
      Agent().Stop();  // never resumed: the patrol stays at its last point
      DisableRotators(GetGameObject());
      next = 0;
    }
    GoTo(next);
    return;
  }
  // The draw may pick the same point again.
  if (d < static_cast<float>(StoppingDistance)) GoTo(GetWorld().GetRandom().Range(0, Count()));
}

}  // namespace game
