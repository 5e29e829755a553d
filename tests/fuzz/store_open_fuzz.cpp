// libFuzzer entry for opening a damaged preference store (store_open_target.h).

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/store_open_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Store files and the store's private copies go to memory when it can: the store syncs every
  // write, and a disk would make each run a hundred times slower.
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzzing::FuzzStoreOpen(data, size); }
