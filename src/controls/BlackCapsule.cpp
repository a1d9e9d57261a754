/*
 * Draws the capsule look shared by two controls into an off-screen picture. Buffer supplies the
 * picture in backing pixels, keeping the old one when the size has not changed, and the caller
 * then draws the body, outlines and focus ring into it and fills its mask. Each gradient half is a
 * one-pixel-wide strip stretched across the whole width.
 */
#include "controls/BlackCapsule.h"

#include <algorithm>

#include "effects/RetinaSupport.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/Application.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"

namespace BlackCapsule {

namespace {

// When GradientWipe returns null, that half is simply not drawn.
void DrawHalf(Graphics& g, int32_t w, int32_t y, int32_t height, Color top, Color bottom) {
  PicturePtr strip = VozovOvuzEffectsLibrary::GradientWipe(1, height, true, {top, bottom});
  if (!strip) return;
  g.DrawPicture(strip, 0, y, w, strip->Height(), 0, 0, 1, strip->Height());
}

}  // namespace

PicturePtr Buffer(const PicturePtr& old, int32_t width, int32_t height, int32_t m,
                  int32_t minHeight) {
  // The sizes are multiplied in 64 bits, so sizes beyond Int32 are refused instead of wrapping;
  // 100 x 22 points at m 2 gives 200 x 44.
  int64_t w = int64_t{width} * m;
  int64_t h = int64_t{height} * m;
  if (w < 1 || h < minHeight || w > INT32_MAX || h > INT32_MAX) return nullptr;
  if (old && old->Width() == w && old->Height() == h) return old;
  return Picture::Make(static_cast<int>(w), static_cast<int>(h));
}

void DrawBody(Graphics& g, int32_t w, int32_t h, bool down) {
  // The lower half takes whatever the upper leaves, so the two halves always cover exactly h rows.
  int32_t upper = ToInt32(h / 2.0);
  int32_t lower = h - upper;
  if (down) {
    DrawHalf(g, w, 0, upper, Color::FromHex(0x5A5A5A), Color::FromHex(0x1C1C1C));
    DrawHalf(g, w, h - lower, lower, Color::FromHex(0x070707), Color::FromHex(0x000000));
  } else {
    DrawHalf(g, w, 0, upper, Color::FromHex(0x7B7B7B), Color::FromHex(0x4A4A4A));
    DrawHalf(g, w, h - lower, lower, Color::FromHex(0x353535), Color::FromHex(0x292929));
  }
}

void DrawOutlines(Graphics& g, int32_t w, int32_t h, Color mainColour) {
  // Only the lower half of this one falls inside: a light edge one pixel
  // below the outline.
  g.ForeColor = Color::FromHex(0x5A5A5A);
  g.DrawRoundRect(0, -h, w, 2.0 * h, h, h);
  g.ForeColor = mainColour;
  // The outline is drawn h - 1 tall, which leaves the bottom row for the light edge below it.
  g.DrawRoundRect(0, 0, w, h - 1, h, h);
}

void DrawFocusRing(Graphics& g, int32_t w, int32_t h) {
  g.ForeColor = FocusRingColor();
  g.DrawRoundRect(1, 1, w - 2, h - 3, h, h);
}

double CaptionTextSize(int32_t h, int32_t m) {
  // Small pictures get fixed sizes: 16 or less gives 9 and 20 or less gives 11, while taller ones
  // give 13 at scale 1 and 22 otherwise.
  if (h <= 16) return 9;
  if (h <= 20) return 11;
  return m == 1 ? 13 : 22;
}

void FillMask(Picture& buffer, bool enabled) {
  PicturePtr mask = buffer.Mask();
  if (!mask) return;
  Graphics& mg = mask->Graphics();
  mg.ForeColor = Color::FromHex(0xFFFFFF);
  mg.FillRect(0, 0, mask->Width(), mask->Height());
  // The mask is white outside the capsule and black inside it, or light grey inside when the
  // control is disabled.
  mg.ForeColor = Color::FromHex(enabled ? 0x000000 : 0xBFBFBF);
  double h = buffer.Height();
  mg.FillRoundRect(0, 0, buffer.Width(), h, h, h);
}

Color FocusRingColor() {
  const Color highlight = HighlightColor();
  return Color::HSV(highlight.Hue(), 1.0, highlight.Value());
}

}  // namespace BlackCapsule
