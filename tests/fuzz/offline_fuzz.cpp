// libFuzzer entry over JsonOffline's document reading (see offline_target.h).

#include "fuzz/offline_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::FuzzOffline(data, size); }
