#include "FuzzMain.h"
#include "checks/WindowBoundsCheck.h"
#include "framework/Application.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  UseScratchHome();
  // Windows need the application object; it lives for the whole run.
  static Application* app = new Application(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzcheck::WindowBoundsText(data, size);
}
