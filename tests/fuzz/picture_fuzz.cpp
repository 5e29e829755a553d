// libFuzzer entry over picture decoding (see picture_target.h).

#include "fuzz/picture_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::FuzzPicture(data, size); }
