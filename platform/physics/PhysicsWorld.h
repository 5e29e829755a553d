#pragma once
// The real physics of a world, on Bullet. It hears of colliders, rigid bodies and particle
// systems through the world's component hooks, steps in the frame's fixed steps, writes bodies'
// places and velocities back to their objects, reports overlaps to World::SetOverlap and first
// touches to World::QueueCollision, and answers the world's ray and sphere casts.
//
//   engine::World world;
//   engine::PhysicsWorld physics(world);  // declared after the world: it goes first
//
// Static level geometry is a collider with no rigid body on its object or a parent. Colliders
// under a body move with it as one shape; a trigger under a body follows it. Bad data (a mass of
// 0 or less, a shape of no size) is a scene-data fault logged once with the object's path; the
// body or collider stays out of the simulation until the data is good again.

#include <cstddef>
#include <memory>

#include "platform/core/Math.h"

namespace engine {

class World;

class PhysicsWorld {
 public:
  /// Attaches to `world`: its hooks, its physics step and its physics query service. Components
  /// already in the world are taken in at once.
  explicit PhysicsWorld(World& world);
  /// Detaches: the world goes back to no physics step and the headless casts.
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Metres per second squared; (0, -9.81, 0) by default.
  Vec3 GetGravity() const;
  void SetGravity(Vec3 gravity);

  /// Bodies and colliders in the simulation now (bad ones left out), for tools and tests.
  std::size_t GetBodyCount() const;
  std::size_t GetColliderCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
