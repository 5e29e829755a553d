#pragma once
// CallForData's document reading fed any bytes (see catalogue_loaders.h).

#include "fuzz/catalogue_loaders.h"
#include "game/promo/CallForData.h"

namespace fuzzing {

inline int FuzzCatalogue(const uint8_t* data, size_t size) { return FuzzCatalogueLoader<game::CallForData>(data, size); }

}  // namespace fuzzing
