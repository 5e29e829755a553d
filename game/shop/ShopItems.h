#pragma once
// What both robot shops share: the ownership key of a robot and the robot play takes.

#include "platform/core/GameObject.h"
#include "platform/prefs/PrefStore.h"

namespace game::shop {

/// 1 under "item" + the robot object's name once owned.
bool IsOwned(const engine::PrefStore& store, const engine::GameObject& robot);
void MarkOwned(engine::PrefStore& store, const engine::GameObject& robot);

/// Pays `price` when the balance covers it (writing the robot owned); false, with nothing
/// written, when it does not.
bool TryBuy(engine::PrefStore& store, const engine::GameObject& robot, int price);

/// Play: the shown robot when owned, else the one bought last in this visit.
void StoreRobotInPlay(engine::PrefStore& store, bool shownOwned, int shown, int boughtLast);

}  // namespace game::shop
