#include "game/shop/get_coins.h"

#include "game/state/Coins.h"
#include "platform/core/Collider.h"

namespace game {

void get_coins::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& coin = other.GetGameObject();
  if (!coin.CompareTag("coin")) return;
  // A coin already taken this step (two colliders, or the player's two triggers) pays once.
  if (coin.IsDestroyRequested()) return;
  Coin_Image->SetActive(true);
  Destroy(coin);
  StartRoutine(delay());
}

engine::Routine get_coins::delay() {
  co_await engine::Wait(2.0);
  Coin_Image->SetActive(false);
  AddCoins(Prefs(), kCoinValue);
}

}  // namespace game
