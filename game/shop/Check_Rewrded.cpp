/*
 * Rewrites a text with the saved coin balance on each LateUpdate.
 */
#include "game/shop/Check_Rewrded.h"

#include <string>

#include "game/state/SaveKeys.h"

namespace game {

void Check_Rewrded::LateUpdate() { Reward_Text->text = std::to_string(Read(Prefs(), keys::Score)); }

}  // namespace game
