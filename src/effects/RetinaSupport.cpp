#include "effects/RetinaSupport.h"

#include <algorithm>

#include "framework/Numbers.h"
#include "platform/GraphicsContext.h"

namespace RetinaSupport {

int32_t lastRetinaMultiple = 0;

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
