// The board picture: backdrop, cells, falling piece and drop guide, drawn
// off-screen in device pixels and shown scaled down into the canvas.

#include <cmath>

#include "board/GameCanvas.h"
#include "effects/RetinaSupport.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "effects/VozovOvuzUtilityLibrary.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"

namespace fx = VozovOvuzEffectsLibrary;

void GameCanvas::Event_Paint(::Graphics& g) { DrawBoard(&g, false, nullptr); }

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

bool GameCanvas::IsTurning() const { return grid && ToInt32(grid->Rotation) % 90 != 0; }

void GameCanvas::DrawBoard(::Graphics* g, bool forced, const PicturePtr& picture) {
  if (!g) return;
  RetinaSupport::EnableInterpolation(g);
  int32_t multiple = RetinaSupport::GetRetinaMultiple(g);
  if (multiple != retinaMultiple) {
    // The cells are measured in device pixels: a new backing scale needs a
    // new grid before anything is rendered at it.
    retinaMultiple = multiple;
    if (!IsTurning()) UpdateToDimensions();
  }

  PicturePtr source;
  if (picture) {
    source = picture;
  } else if (IsAnimating()) {
    source = AnimationFrame;
  } else {
    const int32_t w = BoardWidth * retinaMultiple;
    const int32_t h = BoardHeight * retinaMultiple;
    if (Buffer && (Buffer->Width() != w || Buffer->Height() != h)) {
      Buffer = nullptr;
      forced = true;
    }
    if (BoardBuffer && (BoardBuffer->Width() != w || BoardBuffer->Height() != h)) {
      BoardBuffer = nullptr;
      forced = true;
    }
    if (!Buffer || forced) {
      bBlurredBuffer = false;
      RenderBoard();
    }
    if (IsRunning()) {
      bBlurredBuffer = false;
    } else if (!bBlurredBuffer && Buffer) {
      bBlurredBuffer = true;
      DrawOverlay(Buffer->Graphics());
    }
    source = Buffer;
  }

  if (source) {
    const double rm = retinaMultiple;
    xBoardAt = ToInt32(g->Width() / 2.0 - (source->Width() / rm) / 2.0);
    yBoardAt = ToInt32(g->Height() / 2.0 - (source->Height() / rm) / 2.0);
    if (retinaMultiple == 1) {
      g->DrawPicture(source, xBoardAt, yBoardAt);
    } else {
      g->DrawPicture(source, xBoardAt, yBoardAt, ToInt32(source->Width() / rm),
                     ToInt32(source->Height() / rm), 0, 0, source->Width(), source->Height());
    }
  }
  Painted(*g);
}

void GameCanvas::RenderBackdrop() {
  pBackFade = Picture::Make(Buffer->Width() + 100, Buffer->Height() + 100);
  if (!pBackFade) return;
  if (!pNoise) {
    pNoise = Picture::Make(64, 64);
    fx::Noise(pNoise, 100, 0);
    fx::BrightnessSmooth(pNoise->Mask(), 96);
  }
  const int32_t w = pBackFade->Width();
  const int32_t h = pBackFade->Height();
  // Whole tiles centred; an exact half rounds away from zero.
  const double m = std::lround(w / 64.0);
  const double n = std::lround(h / 64.0);
  const int32_t x0 = ToInt32(w / 2.0 - m * 64 / 2);
  const int32_t y0 = ToInt32(h / 2.0 - n * 64 / 2);
  ::Graphics& bf = pBackFade->Graphics();
  for (int32_t y = y0; y <= h; y += 64) {
    for (int32_t x = x0; x <= w; x += 64) bf.DrawPicture(pNoise, x, y);
  }
}

void GameCanvas::RenderBoard() {
  const bool turning = IsTurning();
  if (!grid) UpdateToDimensions();
  if (!Buffer || Buffer->Width() != grid->Width || Buffer->Height() != grid->Height) {
    Buffer = Picture::Make(grid->Width, grid->Height);
  }
  if (!Buffer) {
    DrawMode = 0;
    return;
  }
  ::Graphics& bg = Buffer->Graphics();

  const bool areasValid = pieceAreasBuffer_ == Buffer.get() && BoardBuffer &&
                          pieceAreasGeneration_ == Buffer->Generation() &&
                          pieceAreasBoard_ == BoardBuffer.get() &&
                          pieceAreasBoardGeneration_ == BoardBuffer->Generation();
  if (!turning && DrawMode == 2 && BoardBuffer) {
    if (areasValid && BoardBuffer->Width() == Buffer->Width() &&
        BoardBuffer->Height() == Buffer->Height()) {
      // Only where the piece and its guide were differs from the board.
      for (const PieceArea& a : pieceAreas_) {
        bg.DrawPicture(BoardBuffer, a.x, a.y, a.w, a.h, a.x, a.y, a.w, a.h);
      }
    } else {
      bg.DrawPicture(BoardBuffer, 0, 0);
    }
  } else {
    if (!pBackFade || pBackFade->Width() < Buffer->Width() ||
        pBackFade->Height() < Buffer->Height()) {
      RenderBackdrop();
    }
    if (pBackFade) {
      bg.DrawPicture(pBackFade, ToInt32(bg.Width() / 2.0 - pBackFade->Width() / 2.0),
                     ToInt32(bg.Height() / 2.0 - pBackFade->Height() / 2.0));
    }
    if (!turning) BoardBackPaint(bg);
    const int32_t lastRow = grid->GetUboundVert();
    const int32_t lastColumn = grid->GetUboundHoriz();
    for (int32_t r = 0; r <= lastRow; ++r) {
      if (static_cast<size_t>(r) >= RowVisible.size() || !RowVisible[static_cast<size_t>(r)]) {
        continue;
      }
      for (int32_t c = 0; c <= lastColumn; ++c) {
        if (mBlockField.Contains(c, r)) PaintBlock(c, r, mBlockField(c, r), bg, false);
      }
    }
    if (!turning && DrawMode != 2) {
      if (!BoardBuffer || BoardBuffer->Width() != Buffer->Width() ||
          BoardBuffer->Height() != Buffer->Height()) {
        BoardBuffer = Picture::Make(Buffer->Width(), Buffer->Height());
      }
      if (BoardBuffer) BoardBuffer->Graphics().DrawPicture(Buffer, 0, 0);
    }
  }

  pieceAreas_.clear();
  // The falling piece; an emptied piece draws nothing.
  for (int32_t r = 0; r <= mCurrentPiece.Ubound2(); ++r) {
    for (int32_t c = 0; c <= mCurrentPiece.Ubound1(); ++c) {
      if (!mCurrentPiece(c, r)) continue;
      PaintBlock(c + mCurrentX, r + mCurrentY, mCurrentPieceType, bg, false);
      NotePieceArea(c + mCurrentX, r + mCurrentY);
    }
  }

  // The drop guide, where the piece would come to rest lower than now.
  if (ShowGhost && mCurrentPiece.Ubound2() >= 0) {
    const int32_t h = mCurrentPiece.Ubound2();
    int32_t o = mCurrentY;
    auto restsOn = [&](int32_t top) {
      for (int32_t r = 0; r <= h; ++r) {
        for (int32_t c = 0; c <= mCurrentPiece.Ubound1(); ++c) {
          if (!mCurrentPiece(c, r)) continue;
          const int32_t col = c + mCurrentX, row = top + r + 1;
          if (mBlockField.Contains(col, row) && mBlockField(col, row) != 0) return true;
        }
      }
      return false;
    };
    while (o + h < yBoardBounds && !restsOn(o)) ++o;
    if (o > mCurrentY) {
      for (int32_t r = 0; r <= h; ++r) {
        for (int32_t c = 0; c <= mCurrentPiece.Ubound1(); ++c) {
          if (!mCurrentPiece(c, r)) continue;
          PaintBlock(c + mCurrentX, r + o, mCurrentPieceType, bg, true);
          NotePieceArea(c + mCurrentX, r + o);
        }
      }
    }
  }

  if (turning) DrawTurnedCorners(bg);
  pieceAreasBuffer_ = Buffer.get();
  pieceAreasGeneration_ = Buffer->Generation();
  pieceAreasBoard_ = BoardBuffer.get();
  pieceAreasBoardGeneration_ = BoardBuffer ? BoardBuffer->Generation() : 0;
  DrawMode = 0;
}

void GameCanvas::NotePieceArea(int32_t column, int32_t row) {
  if (!grid->Xpoint.Contains(column, row)) return;
  // The block picture is centred on the cell; a pixel more on each side
  // covers any rounding of its corner.
  const int32_t x = ToInt32(grid->Xpoint(column, row)) - BlockWidth / 2 - 2;
  const int32_t y = ToInt32(grid->Ypoint(column, row)) - BlockHeight / 2 - 2;
  pieceAreas_.push_back({x, y, BlockWidth + 4, BlockHeight + 4});
}

void GameCanvas::DrawTurnedCorners(::Graphics& bg) {
  bg.AntiAlias = false;
  bg.ForeColor = Color::RGB(0, 0, 0);
  const int32_t w = bg.Width();
  const int32_t h = bg.Height();
  int32_t px = ToInt32(grid->Xedge[3]);
  int32_t py = ToInt32(grid->Yedge[3]);
  for (int k = 0; k < 4; ++k) {
    const int32_t x = ToInt32(grid->Xedge[k]);
    const int32_t y = ToInt32(grid->Yedge[k]);
    if (y == 0) {
      bg.FillPolygon({0, 0, 0, x, y, px, py});
    } else if (x == 0) {
      bg.FillPolygon({0, 0, h, x, y, px, h});
    } else if (x > w - 4) {
      bg.FillPolygon({0, w, 0, w, y, px, py});
    } else if (y > h - 4) {
      bg.FillPolygon({0, w, h, x, h, w, py});
    }
    px = x;
    py = y;
  }
}

void GameCanvas::PaintBlock(int32_t column, int32_t row, int32_t type, ::Graphics& g, bool ghost) {
  const int32_t last = static_cast<int32_t>(mBlockTypes.size()) - 1;
  if (last < 0) return;
  if (type > last) type = last;
  if (type <= 0) return;
  if (!grid->Xpoint.Contains(column, row)) return;
  DrawBlock(g, ToInt32(grid->Xpoint(column, row)), ToInt32(grid->Ypoint(column, row)),
            mBlockTypes[static_cast<size_t>(type)], ghost, 0, 0);
}

PicturePtr GameCanvas::CopyOfBuffer() const { return VozovOvuzUtilityLibrary::CopyPicture(Buffer); }
