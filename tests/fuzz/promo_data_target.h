#pragma once
// CrossPromoDataCall's document reading fed any bytes (see catalogue_loaders.h).

#include "fuzz/catalogue_loaders.h"
#include "game/promo/CrossPromoDataCall.h"

namespace fuzzing {

inline int FuzzPromoData(const uint8_t* data, size_t size) { return FuzzCatalogueLoader<game::CrossPromoDataCall>(data, size); }

}  // namespace fuzzing
