// The overlay frame that floats over the board and holds the pages: showing
// and hiding it, its picture and its close box.

#include "controls/EmbossStaticText.h"
#include "controls/cButtonBlack.h"
#include "effects/DrawingHelpers.h"
#include "effects/FillRectPlusModule.h"
#include "effects/RetinaSupport.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/Canvas.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "framework/ResourcePictures.h"
#include "window/winGame.h"

// The title changes on every call. When the overlay already shows, as when switching pages, only a
// refresh follows: play is not paused again and the frame keeps its place.
void winGame::ShowOverlay(const std::string& title) {
  cOverlayTitle->Align = 1;
  cOverlayTitle->SetText(title);
  if (cOverlay->Visible()) {
    Refresh();
    return;
  }
  // Opening the overlay pauses play; HideOverlay does not resume it.
  PauseGame();
  btnCancelOverlay->SetParent(cOverlay);
  btnCancelOverlay->SetBounds(cOverlay->Left() + 3, cOverlay->Top() + 3, btnCancelOverlay->Width(),
                              btnCancelOverlay->Height());
  btnCancelOverlay->SetVisible(true);
  cOverlayTitle->SetParent(cOverlay);
  // The title's width is the overlay's less twice the title's indent, leaving as much room on the
  // right as the close box takes on the left. An overlay left of 200 and a 20-wide box at 203 give
  // an indent of 27 and a width 54 less than the overlay's.
  const int32_t titleLeft = btnCancelOverlay->Left() + btnCancelOverlay->Width() + 4;
  cOverlayTitle->SetBounds(titleLeft, cOverlay->Top() + 3,
                           cOverlay->Width() - (titleLeft - cOverlay->Left()) * 2,
                           cOverlayTitle->Height());
  cOverlayTitle->SetVisible(true);
  // The overlay is made visible before AlignControls, which then centres it below the toolbar and
  // redraws the backdrop when its size no longer matches the window.
  cOverlay->SetVisible(true);
  AlignControls();
  Refresh();
}

void winGame::HideOverlay() {
  if (!cOverlay->Visible()) return;
  // Focus returns to the window before the overlay is moved off to its left and hidden.
  SetFocus();
  cOverlay->SetLeft(-cOverlay->Width());
  cOverlay->SetVisible(false);
}

void winGame::cOverlay_Paint(Graphics& g) {
  const int32_t d = RetinaSupport::GetRetinaMultiple(g);
  const int32_t gw = g.Width();
  const int32_t gh = g.Height();
  // The picture is cached at device pixels and made again only when the overlay's size or the
  // drawing scale changes.
  if (!pOverlayBackdrop || pOverlayBackdrop->Width() != d * gw ||
      pOverlayBackdrop->Height() != d * gh) {
    PicturePtr u = Picture::Make(d * gw, d * gh);
    if (!u) return;
    const int32_t uw = u->Width();
    const int32_t uh = u->Height();
    Graphics& ug = u->Graphics();
    ug.ForeColor = Color::RGB(0, 0, 0);
    ug.FillRect(0, 0, uw, uh);

    // The panel about three quarters opaque, with round corners.
    Graphics& mg = u->Mask()->Graphics();
    mg.ForeColor = Color::RGB(255, 255, 255);
    mg.FillRect(0, 0, uw, uh);
    mg.ForeColor = Color::FromHex(0x3F3F3F);
    mg.FillRoundRect(0, 0, uw, uh, 16, 16);
    // Black makes the later mask fills opaque, covering the title band's area.
    mg.ForeColor = Color::RGB(0, 0, 0);

    // The title band: light at the top, its lower half darker.
    PicturePtr band =
        VozovOvuzEffectsLibrary::GradientWipe(1, d * cOverlayTitle->Height() + 4 * d, true,
                                              {Color::FromHex(0xBABABA), Color::FromHex(0x000000)});
    if (band) {
      const int32_t bw = band->Width();
      const int32_t bh = band->Height();
      FillRectPlusModule::FillRectPlusSetup(Color::RGB(0, 0, 0), 0.25);
      FillRectPlusModule::FillRectPlus(band->Graphics(), 0, ToInt32(bh / 2.0), bw, bh);
      Graphics& bmg = band->Mask()->Graphics();
      bmg.ForeColor = Color::FromHex(0x6D6D6D);
      bmg.FillRect(0, 0, bw, bh);
      ug.DrawPicture(band, 0, 0, uw, bh, 0, 0, bw, bh);
      mg.FillRoundRect(1, 1, uw - 2, bh - 1, 16, 16);
      // The rounded fill alone would round the band's bottom corners too; this fill squares off
      // its lower half.
      mg.FillRect(1, ToInt32(bh / 2.0), uw - 2, ToInt32(bh / 2.0));
    }

    ug.ForeColor = Color::RGB(255, 255, 255);
    ug.PenWidth = ug.PenHeight = d + 1;
    // The outline is drawn from -1 with a pen of d + 1, so it lies partly outside the picture and
    // leaves a thinner white rim.
    ug.DrawRoundRect(-1, -1, uw + 2, uh + 2, 16, 16);
    pOverlayBackdrop = u;
  }
  DrawingHelpers::DrawBackingBuffer(g, pOverlayBackdrop, d);
}

void winGame::btnCancelOverlay_Action() {
  HideOverlay();
}

void winGame::btnCancelOverlay_PaintBuffer(Graphics&) {}

PicturePtr winGame::btnCancelOverlay_RequestIcon(int32_t multiple) {
  // At scale 1 the art is shrunk to 6 × 6; any other multiple gets the larger art as it is.
  if (multiple != 1) return ResourcePictures::Named("MiniCloseRetina");
  PicturePtr art = ResourcePictures::Named("MiniClose");
  PicturePtr icon = Picture::Make(6, 6);
  if (art && icon) icon->Graphics().DrawPicture(art, 0, 0, 6, 6, 0, 0, art->Width(), art->Height());
  return icon;
}
