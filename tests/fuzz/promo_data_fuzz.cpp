// libFuzzer entry over CrossPromoDataCall's document reading (see promo_data_target.h).

#include "fuzz/promo_data_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::FuzzPromoData(data, size); }
