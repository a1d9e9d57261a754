// The start, paused and game-over screens, painted into the board picture
// whenever play is not running.

#include <string>
#include <vector>

#include "board/GameCanvas.h"
#include "effects/DrawingHelpers.h"
#include "effects/FillRectPlusModule.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/AppInfo.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "window/winGame.h"

void winGame::GameView_DrawOverlay(GameCanvas&, Graphics& g) {
  DrawPausedScreen(g);
}

void winGame::MakePauseBack(int32_t width, int32_t height) {
  // The picture is kept while it is at least as large as asked, so it only grows. It is made 100
  // px larger each way, so a 400 × 600 board gets a 500 × 700 gradient, and a little growth reuses
  // it.
  if (pPauseBack && pPauseBack->Width() >= width && pPauseBack->Height() >= height) return;
  pPauseBack = VozovOvuzEffectsLibrary::GradientCircle(
      width + 100, height + 100, {Color::FromHex(0xAFAFAF), Color::FromHex(0x7F7F7F)}, 50, 0);
}

void winGame::DrawPausedScreen(Graphics& g) {
  // The text size below is taken from the grid, so nothing is drawn before there is one.
  if (!GameView->grid) return;
  const int32_t w = g.Width();
  const int32_t h = g.Height();

  std::vector<std::string> lines;
  bool gameOver = false;
  // Startup text wins first, then the paused text when the board runs with the clock stopped; any
  // other state shows "Game Over".
  if (bStartupOverlay) {
    lines = {AppInfo::kName, "", "Click \xE2\x80\x9CNew Game\xE2\x80\x9D to Start"};
  } else if (GameView->Running() && GameClock->Mode() == Timer::kModeOff) {
    lines = {"Paused", "", "Click/Type to Continue"};
  } else {
    lines = {"Game Over"};
    gameOver = true;
  }

  if (gameOver) {
    // Game over dims what the board already shows with half-opaque grey; the other screens cover
    // it with the gradient, squeezed to the board's size.
    FillRectPlusModule::FillRectPlusSetup(Color::FromHex(0x7F7F7F), 0.5);
    FillRectPlusModule::FillRectPlus(g, 0, 0, w, h);
  } else {
    MakePauseBack(w, h);
    if (pPauseBack) {
      g.DrawPicture(pPauseBack, 0, 0, w, h, 0, 0, pPauseBack->Width(), pPauseBack->Height());
    }
  }

  g.ForeColor = Color::FromHex(0x5F5F5F);
  g.PenWidth = g.PenHeight = 1;
  g.DrawRect(0, 0, w, h);

  // The first line is 7% of the grid's width plus height: 300 + 600 gives 63.
  const int32_t firstSize =
      ToInt32((GameView->grid->SourceWidth + GameView->grid->SourceHeight) * 0.07);
  g.TextFont = GameView->GetScoreFont();
  g.TextSize = firstSize;
  double total = 0;
  // Each line is 0.7 of the one before, and the heights are summed so the whole block is centred
  // vertically.
  for (size_t i = 0; i < lines.size(); ++i) {
    total += g.TextHeight();
    g.TextSize = g.TextSize * 0.7;
  }

  g.TextSize = firstSize;
  int32_t y = ToInt32(h / 2.0 - total / 2.0 + g.TextAscent());
  for (const std::string& line : lines) {
    // Centred; a line wider than the board is cut equally on both sides.
    const int32_t x = ToInt32(w - g.StringWidth(line)) / 2;
    DrawingHelpers::DrawShadowedString(g, line, x, y, Color::FromHex(0xDDDDDD),
                                       Color::FromHex(0x555555), 2);
    g.TextSize = g.TextSize * 0.7;
    y += ToInt32(g.TextAscent());
  }
}
