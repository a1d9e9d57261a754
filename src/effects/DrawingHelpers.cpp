/*
 * Shared drawing steps on a Graphics. A backing buffer is copied as it is at scale 1 or stretched
 * into g's size otherwise. An etched rule is two one-pixel lines, and shadowed text is drawn twice
 * with ForeColor set before each pass.
 */
#include "effects/DrawingHelpers.h"

#include "framework/Graphics.h"

namespace DrawingHelpers {

void DrawBackingBuffer(Graphics& g, const PicturePtr& buffer, int32_t multiple) {
  if (!buffer) return;
  if (multiple == 1) {
    g.DrawPicture(buffer, 0, 0);
  } else {
    g.DrawPicture(buffer, 0, 0, g.Width(), g.Height(), 0, 0, buffer->Width(), buffer->Height());
  }
}

void DrawEtchedRule(Graphics& g, double x1, double x2, double y) {
  g.ForeColor = Color::RGB(0, 0, 0);
  g.DrawLine(x1, y + 1, x2, y + 1);
  g.ForeColor = Color::RGB(255, 255, 255);
  g.DrawLine(x1, y, x2, y);
}

void DrawShadowedString(Graphics& g, const std::string& text, double x, double baseline,
                        Color colour, Color shadow, double drop, double wrapWidth, bool condense) {
  g.ForeColor = shadow;
  // The shadow goes first so the main text covers it where they overlap.
  g.DrawString(text, x, baseline + drop, wrapWidth, condense);
  g.ForeColor = colour;
  g.DrawString(text, x, baseline, wrapWidth, condense);
}

}  // namespace DrawingHelpers
