#include <stdlib.h>

#include "FuzzMain.h"
#include "checks/SavedGameCheck.h"
#include "framework/Application.h"
#include "framework/Clock.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  UseScratchHome();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The board's timers run on a clock that only moves when told to.
  Clock::UseVirtualTime();
  // The board lives in a window, which needs the application object.
  static Application* app = new Application(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzcheck::SavedGameLoad(data, size);
}
