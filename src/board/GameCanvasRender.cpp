// Drawing entry points of the board. The board's rules call these at the
// moments a picture is due; the rendering itself (board picture, blocks,
// backdrop, blink frames) is filled in here with the board's drawing.

#include "board/GameCanvas.h"
#include "framework/Graphics.h"

void GameCanvas::Event_Paint(::Graphics& g) {
  DrawBoard(&g, false, nullptr);
}

void GameCanvas::ReDrawBoard(::Graphics* g) {
  bool forced = false;
  if (!g) {
    g = &Graphics();
    forced = true;
  }
  g->AntiAlias = false;
  BackgroundPaint(*g);
  DrawBoard(g, forced, nullptr);
}

void GameCanvas::DrawBoard(::Graphics* g, bool /*forced*/, const PicturePtr& /*picture*/) {
  if (!g) return;
  // Nothing is drawn yet.
  Painted(*g);
}

void GameCanvas::RenderBoard() {
  // Renders nothing yet: Buffer stays as it is.
  DrawMode = 0;
}

PicturePtr GameCanvas::CopyOfBuffer() const {
  if (!Buffer) return nullptr;
  PicturePtr copy = Picture::Make(Buffer->Width(), Buffer->Height());
  if (copy) copy->Graphics().DrawPicture(Buffer, 0, 0);
  return copy;
}
