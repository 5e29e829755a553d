#pragma once
// The play scene as PlayScene gives it, on real physics: bodies fall, collide and touch triggers
// by themselves, so a test reads where things land and what their contacts did.

#include <stdexcept>
#include <string>

#include "platform/physics/PhysicsWorld.h"
#include "tests/game/missions/PlayScene.h"

namespace game {

class RealPlayScene : public PlayScene {
 protected:
  /// The objects of this name now, copies included.
  int CountNamed(const std::string& name) {
    int n = 0;
    world_.ForEachObject([&](engine::GameObject& o) {
      if (o.GetName() == name && !o.IsDestroyRequested()) ++n;
    });
    return n;
  }

  /// A copy of the content template `name` placed in the scene at `at`.
  engine::GameObject& Place(const std::string& name, engine::Vec3 at, engine::Quat rotation = engine::Quat::Identity()) {
    std::string error;
    engine::GameObject* t = library_.LoadTemplate(world_, name, error);
    if (!t) throw std::runtime_error(error);
    return world_.Spawn(*t, at, rotation);
  }

  engine::PhysicsWorld physics_{world_};
};

}  // namespace game
