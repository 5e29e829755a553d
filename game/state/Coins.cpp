/*
 * Adds to the saved coin balance with clamping: 2147483640 plus 50 is stored as 2147483647.
 */
#include "game/state/Coins.h"

#include "game/state/SaveKeys.h"
#include "platform/base/SaturatingAdd.h"

namespace game {

int32_t AddCoins(engine::PrefStore& store, int32_t amount) {
  const int32_t balance = engine::SaturatingAdd(Read(store, keys::Score), amount);
  Write(store, keys::Score, balance);
  return balance;
}

}  // namespace game
