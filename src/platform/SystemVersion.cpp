#include "platform/SystemVersion.h"

#include "framework/StateReset.h"

namespace {
int32_t gVersion = SystemVersion::kDefault;
// A state reset puts the default back.
[[maybe_unused]] const bool kReset =
    StateReset::Register([] { gVersion = SystemVersion::kDefault; });
}  // namespace

int32_t SystemVersion::Current() {
  return gVersion;
}

void SystemVersion::SetForTests(int32_t version) {
  // A value of -1 becomes kDefault; 0 is kept as given.
  gVersion = version < 0 ? kDefault : version;
}
