// libFuzzer entry over the ${expr} language (see expressions_target.h).

#include "fuzz/expressions_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::FuzzExpressions(data, size); }
