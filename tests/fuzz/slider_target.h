#pragma once
// CallForSliderImages's document reading fed any bytes (see catalogue_loaders.h).

#include "fuzz/catalogue_loaders.h"
#include "game/promo/CallForSliderImages.h"

namespace fuzzing {

inline int FuzzSlider(const uint8_t* data, size_t size) { return FuzzCatalogueLoader<game::CallForSliderImages>(data, size); }

}  // namespace fuzzing
