#pragma once
// A world with real physics and a few ways to put shapes in it. Each frame is one physics step
// (0.02 s) unless a test says otherwise; a Probe writes down its object's contacts with the step
// they came in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine::physicstest {

class Probe : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Probe";
  std::vector<std::string> lines;
  std::vector<Collision> hits;

  void OnTriggerEnter(Collider& o) override { Note("enter", o.GetGameObject()); }
  void OnTriggerStay(Collider& o) override { Note("stay", o.GetGameObject()); }
  void OnTriggerExit(Collider& o) override { Note("exit", o.GetGameObject()); }
  void OnCollisionEnter(const Collision& c) override {
    hits.push_back(c);
    Note("collision", *c.gameObject);
  }
  void OnParticleHit(GameObject& p) override { Note("particle", p); }

  int Count(const std::string& what) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(" " + what + "(") != std::string::npos ? 1 : 0;
    return n;
  }

 private:
  void Note(const char* what, GameObject& other) {
    lines.push_back(std::to_string(GetWorld().GetFixedStepCount()) + " " + what + "(" + other.GetName() + ")");
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  World world;
  PhysicsWorld physics{world};

  GameObject& Box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false) {
    GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(at);
    Collider& c = o.AddComponent<Collider>();
    c.shape = ColliderShape::Box;
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }
  GameObject& Ball(const std::string& name, Vec3 at, float radius, bool trigger = false) {
    GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(at);
    Collider& c = o.AddComponent<Collider>();
    c.shape = ColliderShape::Sphere;
    c.radius = radius;
    c.isTrigger = trigger;
    return o;
  }
  static Rigidbody& Body(GameObject& o, float mass = 1, bool gravity = true) {
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.mass = mass;
    rb.useGravity = gravity;
    return rb;
  }
  static Probe& Watch(GameObject& o) { return o.AddComponent<Probe>(); }
  /// A 200 m square floor whose top is at y = 0.
  GameObject& Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(World::kFixedDelta);
  }
  static Vec3 At(const GameObject& o) { return o.GetTransform().GetPosition(); }
};

}  // namespace engine::physicstest
