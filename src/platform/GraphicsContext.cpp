#include "platform/GraphicsContext.h"

#include "framework/Graphics.h"

namespace {

// A context bound to no image reports a size of 0 × 0; every real surface
// is at least one pixel.
bool HasSurface(const Graphics* g) {
  return g && (g->Width() > 0 || g->Height() > 0);
}

}  // namespace

namespace GraphicsContext {

std::optional<double> DevicePixelsPerPoint(const Graphics* g) {
  if (!HasSurface(g)) return std::nullopt;
  return g->ScaleFactor();
}

bool EnableSmoothScaling(Graphics* g) {
  if (!HasSurface(g)) return false;
  g->SmoothScaling = true;
  return true;
}

}  // namespace GraphicsContext
