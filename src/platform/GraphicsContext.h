#pragma once

#include <optional>

class Graphics;

// What the drawing code needs to know of a drawing context's device: how
// many device pixels make one point, and smoothing for pictures drawn at
// another size.
namespace GraphicsContext {

// Device pixels per point; nothing when g is nil or draws on no surface.
std::optional<double> DevicePixelsPerPoint(const Graphics* g);

// Switches on medium-quality smoothing of scaled pictures. Answers false,
// changing nothing, when g is nil or draws on no surface.
bool EnableSmoothScaling(Graphics* g);

}  // namespace GraphicsContext
