/*
 * Keeps one global backing scale. Once a measurement gives 2 or more, it is returned without
 * measuring again until the StateReset hook sets it back to 0.
 */
#include "effects/RetinaSupport.h"

#include <algorithm>

#include "framework/Numbers.h"
#include "framework/StateReset.h"
#include "platform/GraphicsContext.h"

namespace RetinaSupport {

int32_t lastRetinaMultiple = 0;

namespace {
[[maybe_unused]] const bool kReset = StateReset::Register([] { lastRetinaMultiple = 0; });
}  // namespace

int32_t GetRetinaMultiple(Graphics* g) {
  if (lastRetinaMultiple >= 2) return lastRetinaMultiple;
  auto scale = GraphicsContext::DevicePixelsPerPoint(g);
  if (!scale) return 1;
  lastRetinaMultiple = std::max(1, ToInt32(*scale));
  return lastRetinaMultiple;
}

void EnableInterpolation(Graphics* g) {
  GraphicsContext::EnableSmoothScaling(g);
}

}  // namespace RetinaSupport
