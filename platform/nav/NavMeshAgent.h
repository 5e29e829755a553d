#pragma once
// An object that walks the navigation mesh to a destination, steered with the other agents of
// its world so that they pass round one another. The navigation backend (DetourNavigation.h)
// moves it in the frame's animation phase: after every-frame callbacks set destinations, before
// after-update callbacks (follow cameras) read where it got to. Without that backend (a world
// with the headless navigation) the agent follows the service's straight paths on its own.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

class NavMeshAgent : public Component {
 public:
  static constexpr const char* kTypeName = "NavMeshAgent";
  /// Top speed, metres per second.
  float speed = 3.5f;
  /// Metres per second squared, speeding up and braking alike.
  float acceleration = 8;
  /// It counts as arrived (and brakes) this far from its destination, in metres.
  float stoppingDistance = 0;
  /// Its size for keeping clear of walls and other agents, in metres.
  float radius = 0.5f;
  float height = 2;
  /// Turns to face where it walks.
  bool updateRotation = true;
  /// True: it brakes and stands, keeping its destination for when it is set false again.
  bool isStopped = false;

  /// Walks to the point of the mesh nearest `target`; false when no point of the mesh is near
  /// it. The agent keeps no destination then.
  bool SetDestination(Vec3 target);
  /// Brakes and stands (isStopped); Resume walks on to the same destination.
  void Stop() { isStopped = true; }
  void Resume() { isStopped = false; }
  /// Forgets the destination; the agent brakes and stands.
  void ResetPath();

  bool HasDestination() const { return hasDestination_; }
  Vec3 GetDestination() const { return destination_; }
  /// Metres left along its path; 0 with no destination.
  float GetRemainingDistance() const { return remainingDistance_; }
  /// It has a destination and is within the stopping distance of it (a small margin at least).
  bool HasArrived() const { return hasDestination_ && arrived_; }
  /// Whether the backend placed it on the mesh (always true without a backend).
  bool IsOnNavMesh() const { return onMesh_; }
  Vec3 GetVelocity() const { return velocity_; }

  void AnimationStep(float deltaTime) override;

  static void Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Operation("Stop", &NavMeshAgent::Stop)
        .Operation("Resume", &NavMeshAgent::Resume)
        .Operation("ResetPath", &NavMeshAgent::ResetPath);
  }

  /// Closer than this to its destination an agent has arrived, whatever its stopping distance:
  /// steering eases in and would take ever longer over the last centimetres.
  static constexpr float kArriveMargin = 0.1f;

 private:
  friend class DetourNavigation;
  void StepAlone(float deltaTime);
  void Face(Vec3 velocity);

  Vec3 destination_{};
  Vec3 velocity_{};
  float remainingDistance_ = 0;
  bool hasDestination_ = false;
  bool arrived_ = false;
  bool onMesh_ = true;
  // Without a backend: the corners still ahead, and whether the path must be asked again.
  std::vector<Vec3> corners_;
  bool needPath_ = false;
};

}  // namespace engine
