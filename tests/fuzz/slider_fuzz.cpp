// libFuzzer entry over CallForSliderImages's document reading (see slider_target.h).

#include "fuzz/slider_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::FuzzSlider(data, size); }
