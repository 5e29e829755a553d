#include "game/shop/ShopItems.h"

#include "game/state/Coins.h"
#include "game/state/SaveKeys.h"

namespace game::shop {

bool IsOwned(const engine::PrefStore& store, const engine::GameObject& robot) {
  return store.GetInt(keys::Item(robot.GetName()), 0) == 1;
}

void MarkOwned(engine::PrefStore& store, const engine::GameObject& robot) {
  store.SetInt(keys::Item(robot.GetName()), 1);
}

bool TryBuy(engine::PrefStore& store, const engine::GameObject& robot, int price) {
  if (Read(store, keys::Score) < price) return false;
  MarkOwned(store, robot);
  // Read afresh and saturating: a price of 0 or less is a gift, and a gift must not wrap.
  AddCoins(store, price == INT32_MIN ? INT32_MAX : -price);
  return true;
}

void StoreRobotInPlay(engine::PrefStore& store, bool shownOwned, int shown, int boughtLast) {
  Write(store, keys::CurrentItemInPlay, shownOwned ? shown : boughtLast);
}

}  // namespace game::shop
