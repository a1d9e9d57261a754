#pragma once

#include <cstdint>

#include "framework/Color.h"
#include "framework/Picture.h"

class Graphics;

// The look the push button and the popup share: a capsule with a two-part
// grey gradient, a light lower edge, a dark outline and a focus ring, drawn
// in backing pixels into a picture of w x h.
namespace BlackCapsule {

// The smallest height the two gradient halves fit in.
constexpr int32_t kMinHeight = 2;

// The picture for a control of width x height points at backing scale m,
// kept when it already has that size; null when it cannot be drawn.
PicturePtr Buffer(const PicturePtr& old, int32_t width, int32_t height, int32_t m,
                  int32_t minHeight);

// Upper and lower gradient halves over the whole width.
void DrawBody(Graphics& g, int32_t w, int32_t h, bool down);
// The light lower edge, then the main outline in mainColour.
void DrawOutlines(Graphics& g, int32_t w, int32_t h, Color mainColour);
// The focus ring in FocusRingColor.
void DrawFocusRing(Graphics& g, int32_t w, int32_t h);
// Caption text size for a picture h backing pixels tall at scale m.
double CaptionTextSize(int32_t h, int32_t m);
// The capsule's mask: clear around it, opaque inside, or faint when
// disabled.
void FillMask(Picture& buffer, bool enabled);

// The focus ring's colour: the desktop's highlight hue at full saturation.
Color FocusRingColor();

}  // namespace BlackCapsule
