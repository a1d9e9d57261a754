// The two panels right of the board: the score board, which the board
// draws, and the new-level panel.

#include <string>
#include <vector>

#include "board/GameCanvas.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "window/winGame.h"

void winGame::cScoreBoard_Paint(Graphics& g) {
  GameView->DrawScoreBoard(&g, false);
}

void winGame::cNewLevel_Paint(Graphics& g) {
  const int32_t gw = g.Width();
  const int32_t gh = g.Height();
  const int32_t pitch = ToInt32((gw + gh) * 0.08);
  g.Bold = true;
  g.ForeColor = Color::FromHex(0x222F22);
  g.FillRect(0, 0, gw, gh);

  // The shape that comes into play at this level, rows top to bottom.
  std::vector<std::string> shape;
  switch (GameView->Level) {
    case 2:
      shape = {"XXX"};
      break;
    case 5:
      shape = {".X.", "X.X"};
      break;
    case 7:
      shape = {"XX.X"};
      break;
    default:
      break;
  }

  g.TextFont = GameView->GetScoreFont();
  g.TextSize = (gw + gh) * 0.08;
  const std::string text = shape.empty() ? "New Level!" : "Piece Unlocked!";
  g.ForeColor = Color::RGB(255, 255, 255);
  const double textHeight = g.TextHeight();
  g.DrawString(text, ToInt32(gw / 2.0 - g.StringWidth(text) / 2.0), textHeight);
  if (shape.empty()) return;

  const int32_t columns = static_cast<int32_t>(shape[0].size());
  const int32_t left = ToInt32((gw - pitch * columns) / 2.0);
  for (size_t j = 0; j < shape.size(); ++j) {
    for (int32_t k = 0; k < columns; ++k) {
      if (shape[j][static_cast<size_t>(k)] != 'X') continue;
      g.FillOval(left + pitch * k, pitch + textHeight + pitch * static_cast<double>(j), pitch - 1,
                 pitch - 1);
    }
  }
  g.ForeColor = Color::FromHex(0x3F5F3F);
  g.DrawRect(0, 0, gw, gh);
}
