// libFuzzer entry over the scene loader (see scene_target.h).

#include "fuzz/scene_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::FuzzScene(data, size); }
