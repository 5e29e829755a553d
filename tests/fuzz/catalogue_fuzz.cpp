// libFuzzer entry over CallForData's document reading (see catalogue_target.h).

#include "fuzz/catalogue_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::FuzzCatalogue(data, size); }
