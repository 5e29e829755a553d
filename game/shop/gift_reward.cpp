#include "game/shop/gift_reward.h"

#include "game/state/Coins.h"

namespace game {

void gift_reward::Start() { StartRoutine(giftdelay()); }

engine::Routine gift_reward::giftdelay() {
  // The cycle runs as long as the behaviour lives; offline it goes on and shows nothing.
  for (;;) {
    co_await engine::Wait(gift_time);
    if (GetWorld().GetServices().GetReachability().GetReachability() != engine::Reachability::NotReachable) {
      gift_panel->SetActive(true);
    }
    co_await engine::Wait(kShownFor);
    gift_panel->SetActive(false);
  }
}

void gift_reward::accept_gift() {
  // The panel's button can only be pressed while it is up, once: the panel goes with the press.
  AddCoins(Prefs(), kGiftValue);
  gift_panel->SetActive(false);
}

void gift_reward::reject_gift() { gift_panel->SetActive(false); }

void gift_reward::Describe(engine::TypeBuilder<gift_reward>& t) {
  t.Field("gift_panel", &gift_reward::gift_panel)
      .Field("gift_time", &gift_reward::gift_time)
      .Operation("accept_gift", &gift_reward::accept_gift)
      .Operation("reject_gift", &gift_reward::reject_gift);
}

}  // namespace game
