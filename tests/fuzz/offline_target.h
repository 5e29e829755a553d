#pragma once
// JsonOffline's document reading fed any bytes (see catalogue_loaders.h).

#include "fuzz/catalogue_loaders.h"
#include "game/promo/JsonOffline.h"

namespace fuzzing {

inline int FuzzOffline(const uint8_t* data, size_t size) { return FuzzCatalogueLoader<game::JsonOffline>(data, size); }

}  // namespace fuzzing
