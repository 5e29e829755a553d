#pragma once
// Every change of the coin balance ("Score") goes through here, so no reward or price can wrap
// the balance around the ends of a 32-bit integer.

#include <cstdint>

#include "platform/prefs/PrefStore.h"

namespace game {

/// "Score" + `amount` (negative to pay), saturating at the limits of int32; returns the new balance.
int32_t AddCoins(engine::PrefStore& store, int32_t amount);

}  // namespace game
