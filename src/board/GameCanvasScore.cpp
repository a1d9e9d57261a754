// The score board: the next piece above, level, score, lines and time
// below, drawn off-screen at the backing scale.

#include <algorithm>
#include <cctype>

#include "board/GameCanvas.h"
#include "board/Globals.h"
#include "effects/DrawingHelpers.h"
#include "effects/FillRectPlusModule.h"
#include "effects/RetinaSupport.h"
#include "framework/Fonts.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::string GameCanvas::GetScoreFont() {
  if (!bPulledScoreFont) {
    bPulledScoreFont = true;
    std::string rounded, plain;
    const int count = FontCount();
    for (int i = 0; i < count; ++i) {
      const std::string name = Font(i);
      if (StartsWithIgnoringCase(name, "Arial Rounded MT Bold")) {
        rounded = name;
      } else if (plain.empty() && StartsWithIgnoringCase(name, "Arial")) {
        plain = name;
      }
    }
    if (!rounded.empty()) {
      sScoreFont = rounded;
    } else if (!plain.empty()) {
      sScoreFont = plain;
    }
  }
  return sScoreFont;
}

// The picture is sized in backing pixels, the point size times the scale, so a 120 x 240 point
// panel at scale 2 gets a 240 x 480 buffer; it is made again only when that size changes.
void GameCanvas::DrawScoreBoard(::Graphics* g, bool withoutPreview) {
  if (!g) return;
  RetinaSupport::EnableInterpolation(g);
  const int32_t s = RetinaSupport::GetRetinaMultiple(g);
  const int32_t pw = g->Width() * s;
  const int32_t ph = g->Height() * s;
  if (!pScoreBuffer || pScoreBuffer->Width() != pw || pScoreBuffer->Height() != ph) {
    pScoreBuffer = Picture::Make(pw, ph);
  }
  if (!pScoreBuffer) return;
  const int32_t w = pScoreBuffer->Width();
  const int32_t h = pScoreBuffer->Height();
  ::Graphics& sg = pScoreBuffer->Graphics();
  sg.ForeColor = Color::RGB(0, 0, 0);

  // With withoutPreview the top half is neither cleared nor drawn, so it keeps whatever the reused
  // buffer last held there.
  if (!withoutPreview) {
    sg.FillRect(0, 0, w, ToInt32(h / 2.0));
    const int32_t last = static_cast<int32_t>(mBlockTypes.size()) - 1;
    // The type is capped at the last colour index, and a type of 0 or below draws no piece at all.
    const int32_t t = std::min(mNextPieceType, last);
    if (t > 0) {
      const Color colour = mBlockTypes[static_cast<size_t>(t)];
      // Each block is 14% of the height and the piece is centred in the top half; for w 216, h 432
      // and a piece three columns wide, m is 60 and left is (216 - 180) / 2 = 18.
      const int32_t m = ToInt32(h * 0.14);
      const int32_t columns = mNextPiece.Ubound1();
      const int32_t rows = mNextPiece.Ubound2();
      const int32_t left = ToInt32((w - m * (columns + 1)) / 2.0);
      const int32_t top = ToInt32((h / 2.0 - m * (rows + 1)) / 2.0);
      for (int32_t r = 0; r <= rows; ++r) {
        for (int32_t c = 0; c <= columns; ++c) {
          if (!mNextPiece(c, r)) continue;
          DrawBlock(sg, ToInt32(left + m * c + m / 2.0), ToInt32(top + m * r + m / 2.0), colour,
                    false, m, m);
        }
      }
    }
  }

  sg.ForeColor = Color::RGB(0, 0, 0);
  sg.FillRect(0, ToInt32(h / 2.0), w, ToInt32(h / 2.0));

  sg.TextFont = GetScoreFont();
  sg.TextSize = h / 8.0;
  sg.Bold = false;
  const double ascent = sg.TextAscent();
  const double line = sg.TextHeight();
  // y starts at the baseline of the lowest line, 2 pixels above the bottom, and each figure after
  // it moves up one text line: Time, then Lines, Score and Level at the top.
  double y = h - 2 + ascent - line;
  // Each side of the middle keeps 2 pixels at the smallest panel (108
  // points, text 13.5) and as much more as the text grows, so a larger
  // panel does not read "Score265".
  const double gap = std::max(2.0, sg.TextSize * 2 / 13.5);
  // Labels end gap pixels left of the middle and values start gap pixels right of it, so both
  // columns meet at the centre.
  auto figure = [&](const std::string& label, const std::string& value) {
    sg.DrawString(label, ToInt32(w / 2.0 - sg.StringWidth(label) - gap), y);
    sg.DrawString(value, ToInt32(w / 2.0 + gap), y);
  };
  // Time and lines are drawn in grey; score and level, set below, in white.
  sg.ForeColor = Color::FromHex(0xBFBFBF);
  figure("Time", Globals::TicksToTime(iGameTotalTime));
  y -= line;
  figure("Lines", Str(linesCleared));
  sg.ForeColor = Color::RGB(255, 255, 255);
  y -= line;
  figure("Score", Str(score));
  y -= line;
  figure("Level", Str(Level));

  // A game that is not running is dimmed with half-transparent black inside the 1-pixel border.
  if (!IsRunning()) {
    FillRectPlusModule::FillRectPlusSetup(Color::RGB(0, 0, 0), 0.5);
    FillRectPlusModule::FillRectPlus(sg, 1, 1, w - 2, h - 2);
  }
  sg.ForeColor = Color::FromHex(0x3F3F3F);
  // The border pen follows retinaMultiple but is never thinner than one pixel.
  sg.PenWidth = sg.PenHeight = std::max(1, retinaMultiple);
  sg.DrawRect(0, 0, w, h);

  DrawingHelpers::DrawBackingBuffer(*g, pScoreBuffer, retinaMultiple);
}
