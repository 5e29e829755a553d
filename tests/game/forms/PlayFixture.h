#pragma once
// A small play scene built in code for the behaviours of the forms and of combat: objects,
// trigger contacts and templates on the shared world fixture, with the log captured.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameTypes.h"
#include "game/enemies/KillCounter.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/Collider.h"
#include "platform/core/World.h"
#include "tests/support/WorldFixture.h"

namespace game {

class PlayFixture : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    KillCounter::ConnectEnemyKits(world_);
  }

  engine::GameObject& Object(const std::string& name, const std::string& tag = "Untagged",
                             engine::GameObject* parent = nullptr) {
    engine::GameObject& o = world_.CreateObject(name, parent);
    o.SetTag(tag);
    return o;
  }
  engine::GameObject& Hidden(const std::string& name) {
    engine::GameObject& o = Object(name);
    o.SetActive(false);
    return o;
  }
  /// A button with the sweep's animation controller.
  engine::GameObject& Button(const std::string& name, bool active = true) {
    engine::GameObject& o = Object(name);
    o.AddComponent<engine::Animator>();
    o.SetActive(active);
    return o;
  }
  engine::AudioSource& Sound(const std::string& name) { return Object(name).AddComponent<engine::AudioSource>(); }
  /// A player's form that can touch triggers: a collider and a body.
  engine::Collider& Body(engine::GameObject& o) {
    o.AddComponent<engine::Rigidbody>().isKinematic = true;
    return o.AddComponent<engine::Collider>();
  }
  engine::Collider& Trigger(engine::GameObject& o) {
    engine::Collider& c = o.AddComponent<engine::Collider>();
    c.isTrigger = true;
    return c;
  }
  engine::Template MakeTemplate(const std::string& name, bool withBody = false) {
    engine::GameObject& proto = world_.StoreTemplate(name, engine::GameObject::CreateDetached(name));
    if (withBody) proto.AddComponent<engine::Rigidbody>().useGravity = false;
    return engine::Template{&proto, name};
  }

  /// Objects of that name in the world now (spawned copies keep their template's name).
  int Count(const std::string& name) const {
    int n = 0;
    world_.ForEachObject([&](engine::GameObject& o) { n += o.GetName() == name ? 1 : 0; });
    return n;
  }
  engine::GameObject* First(const std::string& name) const {
    engine::GameObject* found = nullptr;
    world_.ForEachObject([&](engine::GameObject& o) {
      if (!found && o.GetName() == name) found = &o;
    });
    return found;
  }

  /// Runs an operation as a button press does: inside the fault boundary, between frames.
  template <class B, class F>
  void Press(B& behaviour, F&& press) {
    world_.Guard(behaviour, "press", press);
  }

  engine::LogCapture log_;
};

}  // namespace game
