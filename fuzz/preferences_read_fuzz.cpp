/*
 * libFuzzer entry: one scratch home for the run, then each input goes to PreferencesRead.
 */
#include "FuzzMain.h"
#include "checks/PreferencesReadCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseScratchHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzcheck::PreferencesRead(data, size);
}
