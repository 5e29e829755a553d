#pragma once
// Small worlds built in code for the shop's presentation behaviours: a time-keeping helper that
// steps frames until a moment after a start, and an effect template to spawn.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"

namespace game::testing {

/// Steps 1/60 s frames until the game time is `seconds` after `start` (within half a frame).
inline void RunUntil(engine::World& world, double start, double seconds) {
  while (world.GetTime() + 1e-6 < start + seconds) world.Frame();
}

/// A template "Effect" tagged "Explode", as the shop's attack bursts are.
inline engine::Template EffectTemplate(engine::World& world) {
  auto prototype = engine::GameObject::CreateDetached("Effect");
  prototype->SetTag("Explode");
  engine::Template t;
  t.name = "Effect";
  t.prototype = &world.StoreTemplate("Effect", std::move(prototype));
  return t;
}

inline int Effects(const engine::World& world) { return static_cast<int>(world.FindAllWithTag("Explode").size()); }

}  // namespace game::testing
