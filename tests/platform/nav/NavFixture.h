#pragma once
// A flat ground with whatever boxes a case puts on it, a real navigation backend, and frames
// stepped by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/DetourNavigation.h"
#include "platform/nav/NavMeshAgent.h"

namespace engine::navtest {

/// A world and the helpers that build a level in it.
class NavScene {
 public:
  DetourNavigation& InstallNavigation() {
    return world.GetServices().SetNavigation(std::make_unique<DetourNavigation>(world));
  }

  /// A static box by its centre and full size.
  Collider& Box(const std::string& name, Vec3 center, Vec3 size) {
    GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(center);
    Collider& c = o.AddComponent<Collider>();
    c.size = size;
    return c;
  }
  /// Ground whose top is at y = 0.
  Collider& Ground(float side = 40) { return Box("Ground", {0, -0.5f, 0}, {side, 1, side}); }

  NavMeshAgent& Agent(const std::string& name, Vec3 at) {
    GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(at);
    return o.AddComponent<NavMeshAgent>();
  }

  void Advance(double seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5); ++f) world.Frame();
  }

  static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

  World world;
};

class NavTest : public ::testing::Test, public NavScene {
 protected:
  void SetUp() override { ClearNavMeshCache(); }
};

}  // namespace engine::navtest
