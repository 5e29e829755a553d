#pragma once
// A world with real physics, a floor, and the widgets a kit reads, driven through the input
// service as keys, pads and scripts drive them. Each frame is one physics step (0.02 s).

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Widgets.h"

namespace engine::kitstest {

class KitTest : public ::testing::Test {
 protected:
  World world;
  PhysicsWorld physics{world};

  /// A static box: level geometry.
  GameObject& Block(const std::string& name, Vec3 center, Vec3 size) {
    GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(center);
    Collider& c = o.AddComponent<Collider>();
    c.size = size;
    return o;
  }
  /// A 400 m floor, 2 m thick, whose top is y = 0.
  GameObject& Floor() { return Block("Floor", {0, -1, 0}, {400, 2, 400}); }

  Joystick& Stick(const std::string& axis) {
    Joystick& j = world.CreateObject(axis + "Widget").AddComponent<Joystick>();
    j.axis = axis;
    return j;
  }
  HoldButton& Pedal(const std::string& button) {
    HoldButton& b = world.CreateObject(button + "Widget").AddComponent<HoldButton>();
    b.button = button;
    return b;
  }
  void SetStick(const std::string& axis, float x, float y) { world.GetServices().GetInput().SetAxis(axis, {x, y}); }
  void Hold(const std::string& button) { world.GetServices().GetInput().PressButton(button); }
  void Release(const std::string& button) { world.GetServices().GetInput().ReleaseButton(button); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(World::kFixedDelta);
  }
  static Vec3 At(const GameObject& o) { return o.GetTransform().GetPosition(); }
  static float Flat(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
  static float Heading(const GameObject& o) {
    Vec3 f = o.GetTransform().GetForward();
    return std::atan2(f.x, f.z) * kRadToDeg;
  }
};

}  // namespace engine::kitstest
