// libFuzzer entry over the key bindings file (see bindings_target.h).

#include "fuzz/bindings_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::FuzzBindings(data, size); }
