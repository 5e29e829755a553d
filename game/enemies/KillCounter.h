#pragma once
// The level's kill counter: every dead enemy and every mission target adds 1 to it. The play
// controller resets it, compares it with the level's target and pays coins for it.

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace game {

/// Holds the run-wide `kill`; no scene carries it. Scripts reach it as `KillCounter.kill`.
class KillCounter : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "KillCounter";

  static int32_t kill;

  /// Lets the enemy kits of `world` hunt the player's forms, count their deaths here and
  /// release the waves. Every world the game makes is connected once, before its first scene.
  static void ConnectEnemyKits(engine::World& world);

  static void Describe(engine::TypeBuilder<KillCounter>& t) { t.Static("kill", &KillCounter::kill); }
};

}  // namespace game
