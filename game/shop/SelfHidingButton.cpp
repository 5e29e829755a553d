#include "game/shop/SelfHidingButton.h"

namespace game {

void SelfHidingButton::clickshlick() {
  ++Lalala;
  if (Lalala > kPressesToHide - 1) {
    Button->SetActive(false);
    Lalala = 0;  // shown again, it takes three more presses
  }
}

}  // namespace game
