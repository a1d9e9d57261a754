// Placing the board, the side panels and the overlay for the window's size,
// the toolbar band behind the buttons, and the resize grip.

#include <algorithm>

#include "board/GameCanvas.h"
#include "controls/cDoubleBufferCanvas.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/Canvas.h"
#include "framework/Graphics.h"
#include "framework/Mouse.h"
#include "framework/Numbers.h"
#include "framework/ResourcePictures.h"
#include "framework/Screen.h"
#include "storage/MyWindowManager.h"
#include "window/winGame.h"

namespace fx = VozovOvuzEffectsLibrary;

// The canvas takes the smaller of width less 120 and four fifths of the width, so the 120 term
// wins below a width of 600. The board is square, no wider than the canvas and no taller than the
// height below the toolbar. The score board gets what is left less 12. For 800 × 600 this gives a
// canvas of 640 × 565, a board of 565 and a score side of 148.
winGame::BoardLayout winGame::LayoutFor(int32_t width, int32_t height) {
  const int32_t l = ToInt32(std::min(width - 120.0, width * 0.8));
  const int32_t m = ToInt32(std::min(static_cast<double>(l), height - 35.0));
  return {l, height - ToolbarStrip, m, width - l - 12};
}

void winGame::AlignControls() {
  const int32_t w = Width();
  const int32_t h = Height();
  const BoardLayout layout = LayoutFor(w, h);
  const int32_t l = layout.canvasWidth;

  GameView->SetBounds(4, ToolbarStrip, l, layout.canvasHeight);
  GameView->BoardWidth = layout.board;
  GameView->BoardHeight = layout.board;
  GameView->UpdateToDimensions();

  const int32_t side = layout.scoreSide;
  // The score board sits 4 in from the right edge, centred in the height below the toolbar. For
  // 800 × 600 with side 148, its left is 648 and its top 243.5 before rounding.
  cScoreBoard->SetBounds(w - side - 4, ToInt32((h - 35) / 2.0 - side / 2.0 + 35), side, side);

  // The level panel has the score board's left and width and half its height. It sits below the
  // score board, lower by a tenth of the score board's height.
  const int32_t panelTop =
      ToInt32((cScoreBoard->Top() + cScoreBoard->Height()) + cScoreBoard->Height() * 0.1);
  cNewLevel->SetBounds(cScoreBoard->Left(), panelTop, side, ToInt32(side / 2.0));

  // The backdrop is only the toolbar band stretched sideways, so it is redrawn when it is missing
  // or narrower than the window. While the overlay shows, any change of size redraws it as well.
  if (!Backdrop || Backdrop->Width() < w ||
      (cOverlay->Visible() && (Backdrop->Width() != w || Backdrop->Height() != h))) {
    RenderBackdrop();
  }

  if (cOverlay->Visible()) {
    cOverlay->SetBounds((w - cOverlay->Width()) / 2,
                        ToInt32((h - 35) / 2.0 - (cOverlay->Height() / 2) + 35), cOverlay->Width(),
                        cOverlay->Height());
  }
  // This runs after every layout, so each resize can arm the making of what a board turn needs at
  // the new size.
  PrepareBoardTurnAfterResize();
}

void winGame::RenderBackdrop() {
  const int32_t w = Width();
  // A width of at least 1 keeps the picture makeable for a zero-width window. If either picture
  // cannot be made, the old backdrop stays.
  PicturePtr backdrop = Picture::Make(std::max(1, w), ToolbarStrip);
  PicturePtr strip = Picture::Make(1, ToolbarStrip);
  if (!backdrop || !strip) return;
  const int32_t half = ToInt32(ToolbarStrip / 2.0);
  // The band is built as one pixel column and then stretched across: a gradient in the top half, a
  // darker one below it, and a black bottom pixel.
  Graphics& sg = strip->Graphics();
  sg.DrawPicture(
      fx::GradientWipe(1, half, true, {Color::FromHex(0x878787), Color::FromHex(0x3C3C3C)}), 0, 0);
  sg.DrawPicture(
      fx::GradientWipe(1, half, true, {Color::FromHex(0x2C2C2C), Color::FromHex(0x3A3A3A)}), 0,
      half);
  sg.SetPixel(0, ToolbarStrip - 1, Color::RGB(0, 0, 0));
  backdrop->Graphics().DrawPicture(strip, 0, 0, backdrop->Width(), ToolbarStrip, 0, 0, 1,
                                   ToolbarStrip);
  Backdrop = backdrop;
}

void winGame::GameView_BackgroundPaint(GameCanvas&, Graphics& g) {
  g.ForeColor = BackColor;
  g.FillRect(0, 0, g.Width(), g.Height());
}

void winGame::cGrowHandle_Open() {
  PicturePtr grip = ResourcePictures::Named("GrowHandle");
  if (grip) {
    cGrowHandle->SetBounds(Width() - grip->Width(), Height() - grip->Height(), grip->Width(),
                           grip->Height());
  }
  // Locked to the right and bottom, the grip follows the window's corner as it resizes. Without
  // its picture, it keeps its bounds and shows nothing.
  cGrowHandle->LockTop = false;
  cGrowHandle->LockLeft = false;
  cGrowHandle->LockRight = true;
  cGrowHandle->LockBottom = true;
  cGrowHandle->Backdrop = grip;
}

bool winGame::cGrowHandle_MouseDown(int32_t x, int32_t y) {
  // These keep the pointer's distance from the grip's right and bottom edges, so the window's
  // corner stays that far from the pointer while the repeating timer resizes.
  MouseDownX = cGrowHandle->Width() - x;
  MouseDownY = cGrowHandle->Height() - y;
  tmrWindowResize->SetMode(Timer::kModeMultiple);
  return false;
}

void winGame::tmrWindowResize_Action() {
  // A negative screen index falls back to the first screen.
  int32_t s = MyWindowManager::GetScreenForWindow(this);
  if (s < 0) s = 0;
  const ScreenInfo screen = Screen(s);
  // The right and bottom edges follow the pointer, never past the screen's
  // free area; the screen wins over the minimum size.
  const double right = static_cast<double>(screen.AvailableWidth) + screen.AvailableLeft - Left();
  const double bottom = static_cast<double>(screen.AvailableHeight) + screen.AvailableTop - Top();
  // For example, a window left of 100, the pointer at screen x 900 and a MouseDownX of 5 give a
  // wanted width of 805. That width is kept unless it is under MinWidth or past the free area's
  // right edge.
  const double wanted = static_cast<double>(Mouse::ScreenX()) + MouseDownX - Left();
  const double wantedHeight = static_cast<double>(Mouse::ScreenY()) + MouseDownY - Top();
  SetSize(ToInt32(std::min(std::max<double>(MinWidth(), wanted), right)),
          ToInt32(std::min(std::max<double>(MinHeight(), wantedHeight), bottom)));
  // Releasing the button stops the timer, which also ends bResizing().
  if (!Mouse::ButtonDown()) {
    tmrWindowResize->SetMode(Timer::kModeOff);
  }
}
