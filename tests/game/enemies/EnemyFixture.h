#pragma once
// A world with no scene, on the shared world fixture: objects built by hand, contacts set by hand
// (as the physics would report them).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameTypes.h"
#include "game/enemies/KillCounter.h"
#include "game/enemies/OneByOne.h"
#include "platform/core/Collider.h"
#include "platform/core/World.h"
#include "platform/kits/EnemyKits.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "tests/support/WorldFixture.h"

namespace game::testing {

class EnemyFixture : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    KillCounter::ConnectEnemyKits(world_);
  }

  /// A trigger on a kinematic body: what every hit box and pick-up here is.
  engine::Collider& Trigger(engine::GameObject& o) {
    auto& c = o.AddComponent<engine::Collider>();
    c.isTrigger = true;
    o.AddComponent<engine::Rigidbody>().isKinematic = true;
    return c;
  }

  /// A collider tagged `tag` that starts touching `target` with the next physics step.
  engine::Collider& Touch(engine::Collider& target, const std::string& tag) {
    engine::GameObject& o = world_.CreateObject(tag + "Thing");
    o.SetTag(tag);
    auto& c = o.AddComponent<engine::Collider>();
    world_.SetOverlap(c, target, true);
    return c;
  }
  /// `n` colliders of one effect entering together, then one physics step.
  void Hit(engine::Collider& target, const std::string& tag, int n = 1) {
    for (int i = 0; i < n; ++i) Touch(target, tag);
    Step();
  }

  /// Frames until at least one physics step has run.
  void Step() { StepOnce(); }

  /// A melee enemy of `health`, with its hit box on a child, started.
  struct Melee {
    engine::GameObject* object;
    engine::ThirdPersonCharacter* health;
    engine::MeleeEnemyAI* ai;
    engine::Collider* box;
  };
  template <class HitBox>
  Melee MakeMelee(float health, const std::string& name = "Enemy") {
    engine::GameObject& e = world_.CreateObject(name);
    e.SetTag("Enemy");
    auto& c = e.AddComponent<engine::ThirdPersonCharacter>();
    c.currentHealth = health;
    auto* ai = &e.AddComponent<engine::MeleeEnemyAI>();
    engine::GameObject& box = world_.CreateObject("HitBox", &e);
    engine::Collider& trigger = Trigger(box);
    box.AddComponent<HitBox>();
    world_.Frame();
    return {&e, &c, ai, &trigger};
  }

  engine::GameObject& Prototype(const std::string& name) {
    return world_.StoreTemplate(name, engine::GameObject::CreateDetached(name));
  }
  engine::Template TemplateOf(const std::string& name) { return {&Prototype(name), name}; }
};

}  // namespace game::testing
