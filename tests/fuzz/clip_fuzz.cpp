/*
 * Gives libFuzzer its entry point, passing each input to FuzzClip.
 */
#include "fuzz/clip_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzClip(data, size); }
