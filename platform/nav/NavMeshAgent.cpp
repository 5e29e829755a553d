/*
 * Hands an agent's orders to the Detour backend when the world has one, and otherwise walks the
 * agent itself. On its own, SetDestination just stores the target and raises needPath_; the next
 * AnimationStep asks the service for a path, and StepAlone spends that frame's travel along
 * corners_, then updates velocity, remaining distance and arrival.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/DetourNavigation.h"

namespace engine {

namespace {
DetourNavigation* Backend(World& world) {
  return dynamic_cast<DetourNavigation*>(&world.GetServices().GetNavigation());
}
}  // namespace

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (DetourNavigation* nav = Backend(GetWorld())) return nav->SetDestination(*this, target);
  std::optional<Vec3> onMesh = GetWorld().GetServices().GetNavigation().SamplePosition(target, 2);
  if (!onMesh) return false;
  destination_ = *onMesh;
  hasDestination_ = true;
  arrived_ = false;
  needPath_ = true;
  // A straight-line figure until the next step measures the path itself.
  remainingDistance_ = Vec3::Distance(GetTransform().GetPosition(), destination_);
  return true;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  arrived_ = false;
  remainingDistance_ = 0;
  corners_.clear();
  if (DetourNavigation* nav = Backend(GetWorld())) nav->ResetPath(*this);
}

void NavMeshAgent::AnimationStep(float deltaTime) {
  if (DetourNavigation* nav = Backend(GetWorld())) {
    nav->StepThisFrame(deltaTime);
  } else {
    StepAlone(deltaTime);
  }
}

void NavMeshAgent::Face(Vec3 v) {
  // Below 0.1 m/s over the ground (0.01 squared) the heading is kept, since the direction of a
  // near-zero vector is noise.
  if (!updateRotation || v.x * v.x + v.z * v.z < 0.01f) return;
  GetTransform().SetRotation(Quat::Euler(0, std::atan2(v.x, v.z) * 57.2957795f, 0));
}

// Without a crowd: along the service's path, speeding up and braking at `acceleration`, with
// nobody to keep clear of.
void NavMeshAgent::StepAlone(float dt) {
  Transform& t = GetTransform();
  Vec3 at = t.GetPosition();
  if (needPath_) {
    needPath_ = false;
    corners_ = GetWorld().GetServices().GetNavigation().FindPath(at, destination_);
    if (!corners_.empty()) corners_.erase(corners_.begin());  // where it stands
  }
  float left = 0;
  Vec3 from = at;
  for (Vec3 c : corners_) {
    left += Vec3::Distance(from, c);
    from = c;
  }
  const bool going = hasDestination_ && !arrived_ && !isStopped && !corners_.empty();
  float currentSpeed = velocity_.Length();
  // Brakes in time to stand at the end of the path.
  const float brake = acceleration > 0 ? std::sqrt(2 * acceleration * std::max(0.0f, left)) : speed;
  // At acceleration 8 with 0.25 m left, brake is sqrt(2 * 8 * 0.25) = 2 m/s; with 1 m left it is
  // 4, so the default top speed of 3.5 rules.
  const float wanted = going ? std::min(speed, brake) : 0;
  currentSpeed = wanted > currentSpeed ? std::min(wanted, currentSpeed + acceleration * dt)
                                       : std::max(wanted, currentSpeed - acceleration * dt);
  float travel = currentSpeed * dt;
  Vec3 direction = velocity_.Length() > 0 ? velocity_ / velocity_.Length() : Vec3{};
  // One step may pass several corners: with 0.5 m to travel and a corner 0.2 m ahead, 0.3 m goes
  // on towards the next. A stopped agent comes through here too while its speed runs down.
  while (travel > 0 && !corners_.empty()) {
    Vec3 to = corners_.front() - at;
    float d = to.Length();
    if (d <= travel) {
      at = corners_.front();
      travel -= d;
      corners_.erase(corners_.begin());
    } else {
      direction = to / d;
      at += direction * travel;
      travel = 0;
    }
  }
  velocity_ = direction * currentSpeed;
  if (hasDestination_) {
    t.SetPosition(at);
    Face(velocity_);
    left = 0;
    from = at;
    for (Vec3 c : corners_) {
      left += Vec3::Distance(from, c);
      from = c;
    }
    // With no corners the path length is 0, which would pass for arrival even where the service
    // found no path, so the straight distance decides.
    remainingDistance_ = corners_.empty() && !arrived_ ? Vec3::Distance(at, destination_) : left;
    if (!arrived_ && remainingDistance_ <= std::max(stoppingDistance, kArriveMargin)) {
      arrived_ = true;
      corners_.clear();
      velocity_ = {};
    }
    if (arrived_) remainingDistance_ = Vec3::Distance(at, destination_);
  }
}

}  // namespace engine
