#include "game/shop/iap_hand_script.h"

#include "game/state/SaveKeys.h"

namespace game {

void iap_hand_script::Start() { hand_2->SetActive(false); }

void iap_hand_script::OnTap() {
  hand_1->SetActive(false);
  StartRoutine(HandFalse());
}

engine::Routine iap_hand_script::HandFalse() {
  co_await engine::Wait(0.7);
  // Nothing writes the gate, so the second hint shows on every visit.
  if (Read(Prefs(), keys::BoardingAns) == 0) hand_2->SetActive(true);
}

}  // namespace game
