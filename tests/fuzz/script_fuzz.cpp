#include "fuzz/script_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::FuzzScript(data, size);
  return 0;  // libFuzzer keeps other values for itself
}
