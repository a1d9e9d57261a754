/*
 * A canvas that paints one line of text with a shadow, aligned left, centred or right. SetText
 * repaints only when the text actually changes.
 */
#include "controls/EmbossStaticText.h"

#include "effects/DrawingHelpers.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"

EmbossStaticText::EmbossStaticText(::Window& window) : Canvas(window) {
  Canvas::Paint.Bind([this](::Graphics& g) { Event_Paint(g); });
}

EmbossStaticText::~EmbossStaticText() = default;

std::string EmbossStaticText::Text() const {
  return mText;
}

void EmbossStaticText::SetText(const std::string& text) {
  if (text == mText) return;
  mText = text;
  Refresh();
}

void EmbossStaticText::Event_Paint(::Graphics& g) {
  g.TextFont = "";
  g.Bold = false;
  g.TextSize = TextSize;
  Color c = Color::FromHex(0xFFFFFF);
  if (UseCustomTextColor) {
    c = TextColor;
  } else if (g.TextSize == 11) {
    c = Color::FromHex(0xBFBFBF);
  }
  const double ascent = g.TextAscent();
  // Align 0 draws from a 2-pixel margin, limited to the width less 4; 1 centres the text; 2
  // right-aligns it 2 pixels from the edge; any other value draws nothing.
  switch (Align) {
    case 0:
      DrawingHelpers::DrawShadowedString(g, mText, 2, ascent, c, Color::FromHex(0x000000), 1,
                                         Width() - 4);
      break;
    case 1:
    case 2: {
      const double sw = g.StringWidth(mText);
      const int32_t x = Align == 1 ? ToInt32(Width() / 2.0 - sw / 2) : ToInt32(Width() - sw - 2);
      DrawingHelpers::DrawShadowedString(g, mText, x, ascent, c);
      break;
    }
    default:
      break;
  }
}
