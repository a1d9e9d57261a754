#pragma once

#include <cstdint>
#include <string>

#include "framework/Color.h"
#include "framework/Picture.h"

class Graphics;

// Small drawing steps that several controls and pages share.
namespace DrawingHelpers {

// Draws an off-screen buffer that was built at `multiple` times g's size
// (the backing scale) over the whole of g: as it is at 1, scaled down into
// g's width and height otherwise, so it stays sharp on a double-density
// screen. A null buffer draws nothing.
void DrawBackingBuffer(Graphics& g, const PicturePtr& buffer, int32_t multiple);

// A rule cut into the surface from x1 to x2: a light line at y, a dark one
// below it. Leaves g's colour white.
void DrawEtchedRule(Graphics& g, double x1, double x2, double y);

// Text in `colour` over its shadow, drawn first `drop` pixels lower in
// `shadow`. wrapWidth and condense as Graphics::DrawString takes them (0:
// one line, uncut). Leaves g's colour at `colour`.
void DrawShadowedString(Graphics& g, const std::string& text, double x, double baseline,
                        Color colour, Color shadow = Color::RGB(0, 0, 0), double drop = 1,
                        double wrapWidth = 0, bool condense = false);

}  // namespace DrawingHelpers
