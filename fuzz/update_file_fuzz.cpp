/*
 * Sets one scratch home, then hands each fuzzer input to UpdateFileRead.
 */
#include "FuzzMain.h"
#include "checks/UpdateFileCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseScratchHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzcheck::UpdateFileRead(data, size);
}
