// The board picture: backdrop, cells, falling piece and drop guide, drawn in
// device pixels and shown scaled down into the canvas.
//
// Frames of the straight board are composed straight into the board's place
// in the canvas, from a backdrop that already carries the window's edge
// shade and from the block pictures' row runs; a move recomposes only the
// cells the piece left and entered. Buffer and BoardBuffer, the board
// pictures, are rendered only for what needs them: the start, paused and
// game-over screen drawn into the board, the blink frames, the turned
// board, a context of another scale, and whoever reads them.

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/GameCanvas.h"
#include "effects/RetinaSupport.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "effects/VozovOvuzUtilityLibrary.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"

namespace fx = VozovOvuzEffectsLibrary;

namespace {

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const int r = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  if (r <= x || bottom <= y) return {};
  return {x, y, r - x, bottom - y};
}

bool Empty(const PixelRect& r) {
  return r.w <= 0 || r.h <= 0;
}

bool operator==(const PixelRect& a, const PixelRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The parts of outer that lie outside inner, as at most four rectangles.
std::vector<PixelRect> Around(const PixelRect& outer, const PixelRect& inner) {
  const PixelRect in = Intersection(outer, inner);
  if (Empty(in)) return {outer};
  std::vector<PixelRect> parts;
  auto add = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0) parts.push_back({x, y, w, h});
  };
  add(outer.x, outer.y, outer.w, in.y - outer.y);
  add(outer.x, in.y + in.h, outer.w, outer.y + outer.h - (in.y + in.h));
  add(outer.x, in.y, in.x - outer.x, in.h);
  add(in.x + in.w, in.y, outer.x + outer.w - (in.x + in.w), in.h);
  return parts;
}

}  // namespace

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
  // The window's background is let through only where the board will not
  // cover it and the window shows the canvas: around the board, and nowhere
  // when only the piece moved.
  LearnBackingScale(*g);
  bool clipped = false;
  // A frame of a turn that follows another reports only where the two
  // boards lie: the rest of the canvas is the last frame's, black and the
  // handlers' drawing.
  std::optional<::Graphics::ChangeBatch> turnedBatch;
  turnedFrame_.reset();
  turnedOnlyDamage_.clear();
  turnedOnlyBoard_.clear();
  std::vector<PixelRect> background;
  if (forced && CanDrawPieceOnly(*g)) {
    g->SetClip({});
    clipped = true;
  } else if (forced && CanDrawTurnedOnly(*g, background)) {
    turnedBatch.emplace(*g);
    g->SetClip(background);
    clipped = true;
  } else if (!IsAnimating() && grid && g->ScaleFactor() == retinaMultiple) {
    g->SetClip(Around(ShownArea(*g), BoardDrawnRect(*g)));
    clipped = true;
  }
  BackgroundPaint(*g);
  if (clipped) g->ClearClip();
  DrawBoard(g, forced, nullptr);
  if (turnedBatch) turnedBatch->LimitTo(turnedOnlyDamage_);  // the screen copies only these
  turnedOnlyDamage_.clear();
}

bool GameCanvas::CanDrawTurnedOnly(::Graphics& g, std::vector<PixelRect>& background) {
  // The canvas must still hold the last turned frame, untouched since, at
  // the same place in the window.
  const TurnedFrame& last = turned_.frame;
  if (!turned_.valid || last.g != &g || turned_.changes != g.Changes()) return false;
  if (IsAnimating() || !IsTurning() || !FitsInPlace(g)) return false;
  const TurnedFrame& now = FrameFor(g);
  if (!(now.shown == last.shown)) return false;
  // Black where the last board lay and this one will not.
  background = Around(last.drawn, now.drawn);
  turnedOnlyDamage_ = background;
  turnedOnlyBoard_.clear();
  // Over the same backdrop at the same place, only the blocks and the
  // strips the outline swept change; the rest keeps the last frame. A
  // stopped game's screen covers the whole board anew, and where the last
  // frame showed one, all of it goes.
  const bool sameBack = now.back && now.back == last.back &&
                        now.backGeneration == last.backGeneration && now.backX == last.backX &&
                        now.backY == last.backY;
  if (sameBack && !turned_.screen && IsRunning() && now.corners.coverOutside &&
      last.corners.coverOutside) {
    std::vector<PixelRect> changed = TurnedChanges(now, last);
    int64_t area = 0;
    for (const PixelRect& r : changed) area += static_cast<int64_t>(r.w) * r.h;
    // Where most of the board changes, drawing it whole is as quick.
    if (area * 10 < static_cast<int64_t>(now.drawn.w) * now.drawn.h * 6) {
      turnedOnlyBoard_ = std::move(changed);
    }
  }
  if (turnedOnlyBoard_.empty()) {
    turnedOnlyDamage_.push_back(now.drawn);
  } else {
    turnedOnlyDamage_.insert(turnedOnlyDamage_.end(), turnedOnlyBoard_.begin(),
                             turnedOnlyBoard_.end());
  }
  return true;
}

const GameCanvas::TurnedFrame& GameCanvas::FrameFor(::Graphics& g) {
  if (!turnedFrame_ || turnedFrame_->g != &g) turnedFrame_ = TurnedFrameIn(g);
  return *turnedFrame_;
}

GameCanvas::TurnedFrame GameCanvas::TurnedFrameIn(::Graphics& g) {
  TurnedFrame frame;
  frame.g = &g;
  const PixelRect board = BoardRectIn(g);
  frame.board = board;
  frame.shown = ShownArea(g);
  frame.drawn = Intersection(BoardDrawnRect(g), frame.shown);
  frame.corners = CornersOf(board.w, board.h);
  // Each corner where the triangles take it: in whole pixels, on its side.
  // The right one keeps its x: it lies at most a pixel and a half inside
  // the side, which the margins of what reads the outline take in.
  const TurnedCorners& corners = frame.corners;
  for (size_t k = 0; k < 4; ++k) {
    double x = grid->Xedge[k], y = grid->Yedge[k];
    switch (corners.side[k]) {
      case TurnedCorners::kOnTop:
        x = corners.x[k];
        y = 0;
        break;
      case TurnedCorners::kOnLeft:
        x = 0;
        y = corners.y[k];
        break;
      case TurnedCorners::kOnRight:
        y = corners.y[k];
        break;
      case TurnedCorners::kOnBottom:
        x = corners.x[k];
        y = corners.h;
        break;
      case TurnedCorners::kOnNoSide:
        break;
    }
    frame.x[k] = board.x + x;
    frame.y[k] = board.y + y;
  }
  // Made before the frame is drawn: its place and age decide what may be
  // kept of the last frame.
  RenderTurnBackdrop();
  if (pBackFade) {
    frame.back = pBackFade.get();
    frame.backGeneration = pBackFade->Generation();
    TurnBackdropAt(g.Width(), g.Height(), frame.backX, frame.backY);
  }
  PieceCells(frame.piece, frame.guide);
  auto add = [&](const Cell& cell) {
    const PixelRect r = CellRect(cell);
    if (!Empty(r)) frame.blocks.push_back({board.x + r.x, board.y + r.y, r.w, r.h});
  };
  const int32_t lastRow = grid->GetUboundVert();
  const int32_t lastColumn = grid->GetUboundHoriz();
  for (int32_t r = 0; r <= lastRow; ++r) {
    for (int32_t c = 0; c <= lastColumn; ++c) {
      if (mBlockField.Contains(c, r) && mBlockField(c, r) > 0) add({c, r});
    }
  }
  for (const Cell& cell : frame.piece) add(cell);
  for (const Cell& cell : frame.guide) add(cell);
  return frame;
}

GameCanvas::TurnedFrame::Extent GameCanvas::TurnedFrame::Across(double top, double bottom) const {
  Extent e;
  const double ymin = std::min({y[0], y[1], y[2], y[3]});
  const double ymax = std::max({y[0], y[1], y[2], y[3]});
  if (ymax < top || ymin > bottom) return e;
  e.any = true;
  e.full = ymin <= top && ymax >= bottom;
  // The edges' x at the ends of the rows and at the corners between: the
  // outline is straight in between.
  double rows[6] = {std::max(top, ymin), std::min(bottom, ymax)};
  size_t count = 2;
  for (double at : y) {
    if (at > top && at < bottom) rows[count++] = at;
  }
  for (size_t i = 0; i < count; ++i) {
    const double row = rows[i];
    double lo = 1e300, hi = -1e300;
    for (size_t k = 0; k < 4; ++k) {
      const double ax = x[k], ay = y[k];
      const double bx = x[(k + 1) % 4], by = y[(k + 1) % 4];
      if (row < std::min(ay, by) || row > std::max(ay, by)) continue;
      const double x1 = ay == by ? ax : ax + (bx - ax) * (row - ay) / (by - ay);
      const double x2 = ay == by ? bx : x1;
      lo = std::min({lo, x1, x2});
      hi = std::max({hi, x1, x2});
    }
    if (lo > hi) continue;
    e.loMin = std::min(e.loMin, lo);
    e.loMax = std::max(e.loMax, lo);
    e.hiMin = std::min(e.hiMin, hi);
    e.hiMax = std::max(e.hiMax, hi);
  }
  return e;
}

std::vector<PixelRect> GameCanvas::TurnedChanges(const TurnedFrame& now,
                                                 const TurnedFrame& last) const {
  // Bands of rows, each a few rectangles of its whole height: the screen
  // copies each rectangle on its own, and many small ones cost more than
  // the pixels they spare.
  constexpr int32_t kBand = 32, kMargin = 3, kJoin = 32;
  const PixelRect& area = now.drawn;
  std::vector<PixelRect> changed;
  std::vector<std::pair<int32_t, int32_t>> spans;
  auto span = [&](double from, double to) {
    const int32_t x0 = static_cast<int32_t>(std::floor(from)) - kMargin;
    const int32_t x1 = static_cast<int32_t>(std::ceil(to)) + kMargin;
    if (x1 > x0) spans.push_back({x0, x1});
  };
  auto blocks = [&](const std::vector<PixelRect>& list, int32_t top, int32_t bottom) {
    for (const PixelRect& r : list) {
      if (r.y < bottom && r.y + r.h > top) spans.push_back({r.x, r.x + r.w});
    }
  };
  for (int32_t top = area.y; top < area.y + area.h; top += kBand) {
    const int32_t bottom = std::min(top + kBand, area.y + area.h);
    spans.clear();
    // The strips the outline swept: inside one outline, outside the other.
    const TurnedFrame::Extent a = last.Across(top - kMargin, bottom + kMargin);
    const TurnedFrame::Extent b = now.Across(top - kMargin, bottom + kMargin);
    if (a.any || b.any) {
      const double leftTo = std::max(a.loMax, b.loMax), rightFrom = std::min(a.hiMin, b.hiMin);
      if (a.full && b.full && rightFrom - leftTo > 2 * kMargin + 1) {
        span(std::min(a.loMin, b.loMin), leftTo);
        span(rightFrom, std::max(a.hiMax, b.hiMax));
      } else {
        span(std::min(a.loMin, b.loMin), std::max(a.hiMax, b.hiMax));
      }
    }
    // The blocks where they were and where they are.
    blocks(last.blocks, top, bottom);
    blocks(now.blocks, top, bottom);
    // What the last frame left to the background.
    const PixelRect& drew = last.drawn;
    if (top < drew.y || bottom > drew.y + drew.h) {
      spans.push_back({area.x, area.x + area.w});
    } else {
      spans.push_back({area.x, drew.x});
      spans.push_back({drew.x + drew.w, area.x + area.w});
    }
    std::sort(spans.begin(), spans.end());
    int32_t from = 0, to = 0;
    bool open = false;
    auto emit = [&] {
      const PixelRect part = Intersection({from, top, to - from, bottom - top}, area);
      if (open && !Empty(part)) changed.push_back(part);
    };
    for (const auto& [x0, x1] : spans) {
      if (x1 <= x0) continue;
      if (open && x0 <= to + kJoin) {
        to = std::max(to, x1);
        continue;
      }
      emit();
      from = x0;
      to = x1;
      open = true;
    }
    emit();
  }
  return changed;
}

void GameCanvas::TurnBackdropAt(double width, double height, int32_t& x, int32_t& y) const {
  // Where the straight board's backdrop lies: the straight board sits on
  // whole points, which the centre of the context in device pixels need
  // not be.
  const PixelRect straight = PictureRect(width, height, grid->SourceWidth, grid->SourceHeight);
  x = straight.x + BackdropOffset(straight.w, pBackFade->Width());
  y = straight.y + BackdropOffset(straight.h, pBackFade->Height());
}

int32_t GameCanvas::BackdropOffset(int32_t board, int32_t backdrop) {
  return ToInt32(board / 2.0 - backdrop / 2.0);
}

bool GameCanvas::IsTurning() const {
  return grid && ToInt32(grid->Rotation) % 90 != 0;
}

void GameCanvas::LearnBackingScale(::Graphics& g) {
  RetinaSupport::EnableInterpolation(&g);
  int32_t multiple = RetinaSupport::GetRetinaMultiple(&g);
  if (multiple != retinaMultiple) {
    // The cells are measured in device pixels: a new backing scale needs a
    // new grid before anything is rendered at it.
    retinaMultiple = multiple;
    if (!IsTurning()) UpdateToDimensions();
  }
}

void GameCanvas::DrawBoard(::Graphics* g, bool forced, const PicturePtr& picture) {
  if (!g) return;
  LearnBackingScale(*g);
  ::Graphics::ChangeBatch batch(*g);

  PicturePtr source;
  bool composed = false;
  bool composedTurned = false;
  bool pieceOnly = false;
  if (picture) {
    source = picture;
  } else if (IsAnimating()) {
    source = AnimationFrame;
  } else {
    const int32_t w = BoardWidth * retinaMultiple;
    const int32_t h = BoardHeight * retinaMultiple;
    const PicturePtr& held = Buffer.Held();
    if (held && (held->Width() != w || held->Height() != h)) {
      SetAside(Buffer, spareBuffer_);
      forced = true;
    }
    const PicturePtr& heldBoard = BoardBuffer.Held();
    if (heldBoard && (heldBoard->Width() != w || heldBoard->Height() != h)) {
      BoardBuffer = nullptr;
      forced = true;
    }
    const bool render = forced || (!Buffer.Held() && !Buffer.Stale());
    if (render) bBlurredBuffer = false;
    if (FitsInPlace(*g)) {
      if ((render || Buffer.Stale()) && IsTurning()) {
        ComposeTurnedInPlace(*g, FrameFor(*g));
        composed = true;
        composedTurned = true;
      } else if (render || Buffer.Stale()) {
        pieceOnly = render && CanDrawPieceOnly(*g);
        ComposeInPlace(*g, pieceOnly);
        composed = true;
      } else {
        source = Buffer.Held();  // the picture on show, the screen drawn into it
      }
    } else {
      if (render || Buffer.Stale()) RenderBoard();
      source = Buffer.Held();
    }
    if (IsRunning()) {
      bBlurredBuffer = false;
    } else if (!bBlurredBuffer && Buffer) {
      // The screen goes into the board picture itself, made for it now.
      bBlurredBuffer = true;
      DrawOverlay(Buffer->Graphics());
      source = Buffer.Held();
    }
  }

  if (source) {
    const double rm = retinaMultiple;
    const PixelRect at = PictureRect(g->Width(), g->Height(), source->Width(), source->Height());
    xBoardAt = at.x / retinaMultiple;
    yBoardAt = at.y / retinaMultiple;
    // Of a canvas reaching past the window, only the part inside is drawn.
    const PixelRect shown = ShownArea(*g);
    const bool clip = !(shown == WholeOf(*g));
    if (clip) g->SetClip({shown});
    if (retinaMultiple == 1) {
      g->DrawPicture(source, xBoardAt, yBoardAt);
    } else if (!picture) {
      // The board's own picture lands pixel for pixel; of an odd size, the
      // last column or row, which the scale cannot show, is left out
      // rather than the whole resampled by a fraction of a pixel.
      const int32_t w = ToInt32(source->Width() / rm), h = ToInt32(source->Height() / rm);
      g->DrawPicture(source, xBoardAt, yBoardAt, w, h, 0, 0, w * retinaMultiple,
                     h * retinaMultiple);
    } else {
      g->DrawPicture(source, xBoardAt, yBoardAt, ToInt32(source->Width() / rm),
                     ToInt32(source->Height() / rm), 0, 0, source->Width(), source->Height());
    }
    if (clip) g->ClearClip();
  }
  // After a move the rest of the canvas keeps the last frame, handlers'
  // drawing included: they draw anew only where the board did.
  const bool turnedOnly = composedTurned && !turnedOnlyDamage_.empty();
  if (pieceOnly) g->SetClip(pieceOnlyDamage_);
  if (turnedOnly) g->SetClip(turnedOnlyDamage_);
  Painted(*g);
  if (pieceOnly || turnedOnly) g->ClearClip();
  if (pieceOnly) batch.LimitTo(pieceOnlyDamage_);  // the screen copies only these
  if (composed && !source) {
    composed_.changes = g->Changes();
  } else {
    composed_.valid = false;
  }
  turned_.valid = composedTurned;
  if (composedTurned) {
    turned_.changes = g->Changes();
    turned_.screen = source != nullptr;
    turned_.frame = std::move(*turnedFrame_);
  }
  turnedFrame_.reset();
  turnedOnlyBoard_.clear();
}

bool GameCanvas::FitsInPlace(const ::Graphics& g) const {
  if (!grid || retinaMultiple < 1 || g.ScaleFactor() != retinaMultiple) return false;
  if (grid->Width <= 0 || grid->Height <= 0) return false;
  // A turned board is composed only as far as the scale shows it.
  return IsTurning() || (grid->Width % retinaMultiple == 0 && grid->Height % retinaMultiple == 0);
}

PixelRect GameCanvas::WholeOf(const ::Graphics& g) {
  const double scale = g.ScaleFactor();
  return {0, 0, ToInt32(g.Width() * scale), ToInt32(g.Height() * scale)};
}

PixelRect GameCanvas::ShownArea(::Graphics& g) {
  const PixelRect all = WholeOf(g);
  if (&g != &Graphics()) return all;
  return Intersection(all, VisibleArea());
}

PixelRect GameCanvas::PictureRect(double width, double height, int32_t w, int32_t h) const {
  const double rm = retinaMultiple;
  const int32_t x = ToInt32(width / 2.0 - (w / rm) / 2.0);
  const int32_t y = ToInt32(height / 2.0 - (h / rm) / 2.0);
  return {x * retinaMultiple, y * retinaMultiple, w, h};
}

PixelRect GameCanvas::BoardRectIn(const ::Graphics& g) const {
  return PictureRect(g.Width(), g.Height(), grid->Width, grid->Height);
}

PixelRect GameCanvas::BoardDrawnRect(const ::Graphics& g) const {
  const double rm = retinaMultiple;
  PixelRect r = BoardRectIn(g);
  r.w = ToInt32(r.w / rm) * retinaMultiple;
  r.h = ToInt32(r.h / rm) * retinaMultiple;
  return r;
}

GameCanvas::Composed GameCanvas::Snapshot(const ::Graphics& g) const {
  Composed c;
  c.valid = true;
  c.g = &g;
  c.board = BoardRectIn(g);
  c.retina = retinaMultiple;
  c.blockWidth = BlockWidth;
  c.blockHeight = BlockHeight;
  c.gridWidth = grid->Width;
  c.gridHeight = grid->Height;
  c.lastColumn = grid->GetUboundHoriz();
  c.lastRow = grid->GetUboundVert();
  c.rotation = grid->Rotation;
  c.back = pBoardBack.get();
  c.backGeneration = pBoardBack ? pBoardBack->Generation() : 0;
  return c;
}

bool GameCanvas::CanDrawPieceOnly(const ::Graphics& g) const {
  // The canvas must still hold the last composed frame, untouched since,
  // of the same geometry and backdrop: then only the piece differs.
  if (DrawMode != 2 || !composed_.valid || composed_.g != &g || composed_.changes != g.Changes()) {
    return false;
  }
  if (IsAnimating() || IsTurning() || !FitsInPlace(g)) return false;
  // A backdrop about to be made anew (a new size, angle or shaded edge)
  // changes every pixel.
  if (!pBackFade || pBackFade->Width() < grid->Width || pBackFade->Height() < grid->Height ||
      !(CurrentBackKey() == boardBackKey_)) {
    return false;
  }
  const Composed now = Snapshot(g);
  return now.board == composed_.board && now.retina == composed_.retina &&
         now.blockWidth == composed_.blockWidth && now.blockHeight == composed_.blockHeight &&
         now.gridWidth == composed_.gridWidth && now.gridHeight == composed_.gridHeight &&
         now.lastColumn == composed_.lastColumn && now.lastRow == composed_.lastRow &&
         now.rotation == composed_.rotation && now.back == composed_.back &&
         now.backGeneration == composed_.backGeneration;
}

void GameCanvas::PieceCells(std::vector<Cell>& piece, std::vector<Cell>& guide) const {
  piece.clear();
  guide.clear();
  // The falling piece; an emptied piece draws nothing.
  for (int32_t r = 0; r <= mCurrentPiece.Ubound2(); ++r) {
    for (int32_t c = 0; c <= mCurrentPiece.Ubound1(); ++c) {
      if (mCurrentPiece(c, r)) piece.push_back({c + mCurrentX, r + mCurrentY});
    }
  }
  // The drop guide, where the piece would come to rest lower than now.
  if (!ShowGhost || mCurrentPiece.Ubound2() < 0) return;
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
  if (o <= mCurrentY) return;
  for (int32_t r = 0; r <= h; ++r) {
    for (int32_t c = 0; c <= mCurrentPiece.Ubound1(); ++c) {
      if (mCurrentPiece(c, r)) guide.push_back({c + mCurrentX, r + o});
    }
  }
}

PixelRect GameCanvas::CellRect(const Cell& cell) const {
  if (!grid->Xpoint.Contains(cell.c, cell.r)) return {};
  // As DrawBlock places a block of the cell size on the cell's centre.
  const int32_t x = ToInt32(grid->Xpoint(cell.c, cell.r));
  const int32_t y = ToInt32(grid->Ypoint(cell.c, cell.r));
  return {ToInt32(x - BlockWidth / 2.0), ToInt32(y - BlockHeight / 2.0), BlockWidth, BlockHeight};
}

std::vector<PixelRect> GameCanvas::PieceDamage(const std::vector<Cell>& piece,
                                               const std::vector<Cell>& guide) const {
  auto has = [](const std::vector<Cell>& list, const Cell& cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
  };
  // The blocks of the cells that gained or lost the piece or its guide.
  std::vector<PixelRect> changed;
  const bool sameType = composed_.pieceType == mCurrentPieceType;
  auto differ = [&](const std::vector<Cell>& from, const std::vector<Cell>& to) {
    for (const Cell& cell : from) {
      if (!sameType || !has(to, cell)) changed.push_back(CellRect(cell));
    }
  };
  differ(composed_.pieceCells, piece);
  differ(piece, composed_.pieceCells);
  differ(composed_.guideCells, guide);
  differ(guide, composed_.guideCells);
  std::vector<Cell> cells = composed_.pieceCells;
  for (const std::vector<Cell>* list :
       std::initializer_list<const std::vector<Cell>*>{&composed_.guideCells, &piece, &guide}) {
    for (const Cell& cell : *list) {
      if (!has(cells, cell)) cells.push_back(cell);
    }
  }
  // A cell no changed block reaches into is drawn just as it was: the
  // same backdrop, field and piece blocks in the same order.
  std::vector<PixelRect> rects;
  for (const Cell& cell : cells) {
    const PixelRect r = CellRect(cell);
    if (Empty(r)) continue;
    if (std::any_of(changed.begin(), changed.end(),
                    [&](const PixelRect& c) { return !Empty(Intersection(c, r)); })) {
      rects.push_back(r);
    }
  }
  return rects;
}

GameCanvas::BackKey GameCanvas::CurrentBackKey() const {
  return {grid->Width,    grid->Height, pBackFade.get(), pBackFade ? pBackFade->Generation() : 0,
          grid->Rotation, IsRotated,    RotateToRight};
}

const PicturePtr& GameCanvas::BoardBack() {
  const int32_t w = grid->Width;
  const int32_t h = grid->Height;
  if (!pBackFade || pBackFade->Width() < w || pBackFade->Height() < h) RenderBackdrop(w, h);
  if (!pBackFade) return pBoardBack;
  const BackKey key = CurrentBackKey();
  if (pBoardBack && key == boardBackKey_) return pBoardBack;
  if (!pBoardBack || pBoardBack->Width() != w || pBoardBack->Height() != h) {
    pBoardBack = Picture::MakeUnfilled(w, h);  // the larger backdrop covers it
    if (!pBoardBack) return pBoardBack;
  }
  ::Graphics& bg = pBoardBack->Graphics();
  bg.DrawPicture(pBackFade, BackdropOffset(w, pBackFade->Width()),
                 BackdropOffset(h, pBackFade->Height()));
  BoardBackPaint(bg);
  bg.End();
  boardBackKey_ = key;
  return pBoardBack;
}

void GameCanvas::ComposeInPlace(::Graphics& g, bool pieceOnly) {
  const PixelRect board = BoardRectIn(g);
  xBoardAt = board.x / retinaMultiple;
  yBoardAt = board.y / retinaMultiple;
  const PicturePtr& back = BoardBack();
  pieceOnlyDamage_.clear();
  std::vector<Cell> piece, guide;
  PieceCells(piece, guide);
  if (pieceOnly) {
    for (const PixelRect& r : PieceDamage(piece, guide)) {
      const PixelRect area = Intersection(r, {0, 0, board.w, board.h});
      if (Empty(area)) continue;
      ComposeArea(g, board.x, board.y, area, back.get(), 0, 0, piece, guide);
      pieceOnlyDamage_.push_back({board.x + area.x, board.y + area.y, area.w, area.h});
    }
  } else {
    ComposeArea(g, board.x, board.y, {0, 0, board.w, board.h}, back.get(), 0, 0, piece, guide);
  }
  // The board pictures no longer show this frame: made again when read.
  Buffer.MarkStale();
  BoardBuffer.MarkStale();
  bBlurredBuffer = false;
  composed_ = Snapshot(g);
  composed_.back = back.get();
  composed_.backGeneration = back ? back->Generation() : 0;
  composed_.pieceCells = std::move(piece);
  composed_.guideCells = std::move(guide);
  composed_.pieceType = mCurrentPieceType;
  DrawMode = 0;
}

void GameCanvas::ComposeTurnedInPlace(::Graphics& g, const TurnedFrame& frame) {
  // As RenderBoard draws the turned board, straight into its place: the
  // backdrop centred, the cells at their turned centres and black outside
  // the turned board, only where the window shows the canvas.
  const PixelRect& board = frame.board;
  xBoardAt = board.x / retinaMultiple;
  yBoardAt = board.y / retinaMultiple;
  const PixelRect& drawn = frame.drawn;
  if (!Empty(drawn)) {
    const PixelRect area = {drawn.x - board.x, drawn.y - board.y, drawn.w, drawn.h};
    // Only where this frame differs from the last, when that is known.
    if (!turnedOnlyBoard_.empty()) g.SetClip(turnedOnlyBoard_);
    // The backdrop only where the black corners will not cover it.
    Picture* back = pBackFade.get();
    if (back && CopyTurnedBackdrop(g, frame, *back)) back = nullptr;
    ComposeArea(g, board.x, board.y, area, back, frame.backX - board.x, frame.backY - board.y,
                frame.piece, frame.guide);
    if (turnedOnlyBoard_.empty()) g.SetClip({drawn});
    DrawTurnedCorners(g, board.x, board.y, frame.corners);
    g.ClearClip();
  }
  // A turned render leaves BoardBuffer as it was.
  Buffer.MarkStale();
  bBlurredBuffer = false;
  composed_.valid = false;
  DrawMode = 0;
}

bool GameCanvas::CopyTurnedBackdrop(::Graphics& g, const TurnedFrame& frame, Picture& back) {
  // Every corner must start a black triangle; then the triangles cover all
  // that lies outside the turned board.
  if (!frame.corners.coverOutside) return false;
  // Rows in bands; each band copies the extent of what the triangles leave
  // over its rows, two pixels wider on each side, so every pixel they do
  // not paint has the backdrop, also along an edge that is nearly level.
  constexpr int32_t kBand = 16, kMargin = 2;
  const PixelRect& drawn = frame.drawn;
  for (int32_t top = drawn.y; top < drawn.y + drawn.h; top += kBand) {
    const int32_t bottom = std::min(top + kBand, drawn.y + drawn.h);
    const TurnedFrame::Extent e = frame.Across(top, bottom);
    if (!e.any) continue;  // the band lies outside the turned board
    const int32_t x0 = std::max(drawn.x, static_cast<int32_t>(std::floor(e.loMin)) - kMargin);
    const int32_t x1 =
        std::min(drawn.x + drawn.w, static_cast<int32_t>(std::ceil(e.hiMax)) + kMargin);
    if (x1 <= x0) continue;
    g.DrawPictureInDevicePixels(&back, x0, top, x0 - frame.backX, top - frame.backY, x1 - x0,
                                bottom - top);
  }
  return true;
}

void GameCanvas::ComposeArea(::Graphics& g, int32_t ox, int32_t oy, const PixelRect& area,
                             Picture* back, int32_t backX, int32_t backY,
                             const std::vector<Cell>& piece, const std::vector<Cell>& guide) {
  // The backdrop is copied in bands just ahead of the rows of cells drawn
  // over it, so the blocks find it still in the processor's cache.
  int32_t copied = area.y;
  auto backdropTo = [&](int32_t bottom) {
    bottom = std::min(bottom, area.y + area.h);
    if (bottom <= copied || !back) return;
    g.DrawPictureInDevicePixels(back, ox + area.x, oy + copied, area.x - backX, copied - backY,
                                area.w, bottom - copied);
    copied = bottom;
  };
  const int32_t last = static_cast<int32_t>(mBlockTypes.size()) - 1;
  if (last < 0 || BlockWidth <= 0 || BlockHeight <= 0) {
    backdropTo(area.y + area.h);
    return;
  }
  // Each colour's picture is looked up once per frame.
  std::vector<Picture*> blocks(2 * static_cast<size_t>(last + 1), nullptr);
  auto draw = [&](const Cell& cell, int32_t type, bool ghost) {
    if (type > last) type = last;
    if (type <= 0) return;
    const PixelRect r = CellRect(cell);
    const PixelRect part = Intersection(r, area);
    if (Empty(part)) return;
    Picture*& block = blocks[2 * static_cast<size_t>(type) + (ghost ? 1 : 0)];
    if (!block) {
      block = BlockPicture(mBlockTypes[static_cast<size_t>(type)], ghost, BlockWidth, BlockHeight)
                  .get();
    }
    if (!block) return;
    g.DrawPictureInDevicePixels(block, ox + part.x, oy + part.y, part.x - r.x, part.y - r.y, part.w,
                                part.h);
  };

  // Only the cells whose blocks can reach into the area; rows from the
  // top, each from the left, as a full render draws them.
  const int32_t lastRow = grid->GetUboundVert();
  const int32_t lastColumn = grid->GetUboundHoriz();
  const bool straight = grid->Rotation == 0 || grid->Rotation == 360;
  if (!straight) backdropTo(area.y + area.h);
  const double pitchX = static_cast<double>(grid->SourceWidth) / (lastColumn + 1);
  const double pitchY = static_cast<double>(grid->SourceHeight) / (lastRow + 1);
  auto range = [](int from, int to, double pitch, int block, int lastIndex) {
    if (pitch <= 0) return std::pair<int, int>{0, lastIndex};
    const int lo = static_cast<int>(std::floor((from - block) / pitch)) - 1;
    const int hi = static_cast<int>(std::ceil((to + block) / pitch)) + 1;
    return std::pair<int, int>{std::max(0, lo), std::min(lastIndex, hi)};
  };
  auto [c0, c1] = straight ? range(area.x, area.x + area.w, pitchX, BlockWidth, lastColumn)
                           : std::pair<int, int>{0, lastColumn};
  auto [r0, r1] = straight ? range(area.y, area.y + area.h, pitchY, BlockHeight, lastRow)
                           : std::pair<int, int>{0, lastRow};
  for (int32_t r = r0; r <= r1; ++r) {
    // A straight row's blocks all end where its first one does.
    if (straight) backdropTo(CellRect({c0, r}).y + BlockHeight);
    if (static_cast<size_t>(r) >= RowVisible.size() || !RowVisible[static_cast<size_t>(r)]) {
      continue;
    }
    for (int32_t c = c0; c <= c1; ++c) {
      if (mBlockField.Contains(c, r)) draw({c, r}, mBlockField(c, r), false);
    }
  }
  backdropTo(area.y + area.h);
  for (const Cell& cell : piece) draw(cell, mCurrentPieceType, false);
  for (const Cell& cell : guide) draw(cell, mCurrentPieceType, true);
}

void GameCanvas::RenderStalePictures() {
  // Both pictures come from one render; neither is out of date after it.
  Buffer = Buffer.Held();
  BoardBuffer = BoardBuffer.Held();
  const int32_t mode = DrawMode;
  DrawMode = 0;
  RenderBoard();
  DrawMode = mode;
}

void GameCanvas::SetAside(BoardPicture& picture, PicturePtr& spare) {
  PicturePtr held = picture.Held();
  picture = nullptr;

  // Only a picture nobody else holds may be given another size later; the
  // spare with the more room is kept, so what was made ahead stays.
  if (held && held.use_count() == 1 && !held->HasMask() &&
      (!spare || held->Room() >= spare->Room())) {
    spare = std::move(held);
  }
}

PicturePtr GameCanvas::Remade(PicturePtr& spare, int32_t width, int32_t height, size_t room) {
  PicturePtr p = std::move(spare);
  spare = nullptr;
  if (p && p.use_count() == 1 && p->Reshape(width, height, room)) return p;
  return Picture::MakeUnfilled(width, height);
}

int32_t GameCanvas::TurnedSide() const {
  // The turned board's bounding box at its largest, at 45 degrees of a
  // square board: never more than its diagonal and the two pixels that
  // Rotate adds.
  const int32_t hw = grid->SourceWidth / 2, hh = grid->SourceHeight / 2;
  const double r = std::sqrt(static_cast<double>(hw) * hw + static_cast<double>(hh) * hh);
  return std::max(
      {ToInt32(2 * r + 2), grid->SourceWidth, grid->SourceHeight, grid->Width, grid->Height});
}

void GameCanvas::RenderTurnBackdrop() {
  size_t all = SIZE_MAX;
  RenderTurnBackdrop(all);
}

bool GameCanvas::RenderTurnBackdrop(size_t& budget) {
  // Made at once for the widest angle of a quarter turn, rather than again
  // whenever the turned board outgrows it. It lies where the straight
  // board's does, and the turned board, placed on whole points of its own,
  // up to two points off centre from that: room for both on each side.
  return GrowBackdrop(TurnedSide() + 4 * std::max(1, retinaMultiple) + 2, budget);
}

bool GameCanvas::GrowBackdrop(int32_t side, size_t& budget) {
  if (pBackFade && pBackFade->Width() >= side && pBackFade->Height() >= side) return true;
  // Larger than the backdrop the straight board has (or would have) by
  // whole pairs of tiles: centred on the board, its tiles then lie where
  // that one's lie, and the straight board looks the same over either.
  auto grown = [side](int32_t now) { return now + 128 * ((std::max(0, side - now) + 127) / 128); };
  const int32_t w = pBackFade ? pBackFade->Width() - 100 : grid->SourceWidth;
  const int32_t h = pBackFade ? pBackFade->Height() - 100 : grid->SourceHeight;
  return RenderBackdrop(grown(w), grown(h), budget);
}

bool GameCanvas::PrepareTurn(size_t& budget) {
  // At the scale the canvas shows now, as its next frame will learn it.
  LearnBackingScale(Graphics());
  if (!grid) UpdateToDimensions();
  if (IsTurning()) return true;  // a turn under way has made its own
  if (!RenderTurnBackdrop(budget)) return false;
  // The board's back cut anew from a new backdrop, in a call of its own.
  const bool stale = !pBoardBack || !(CurrentBackKey() == boardBackKey_);
  if (!stale) return true;
  if (budget == 0) return false;
  BoardBack();
  budget -= std::min(budget, static_cast<size_t>(grid->Width) * static_cast<size_t>(grid->Height) *
                                 sizeof(uint32_t));
  return true;
}

bool GameCanvas::PrepareSide(int32_t side, size_t& budget) {
  LearnBackingScale(Graphics());
  if (!grid) UpdateToDimensions();
  const int32_t pixels = side * std::max(1, retinaMultiple);
  if (!GrowBackdrop(pixels, budget)) return false;
  // Room for the board's picture, made as a spare: the window's first
  // frame at that size takes it.
  const size_t room = static_cast<size_t>(pixels) * static_cast<size_t>(pixels);
  const PicturePtr& held = Buffer.Held();
  if ((held && held->Room() >= room) || (spareBuffer_ && spareBuffer_->Room() >= room)) return true;
  if (budget == 0) return false;
  // Written now, so its pages are the process's before a frame waits for
  // them.
  spareBuffer_ = Picture::MakeUnfilled(pixels, pixels);
  if (spareBuffer_) spareBuffer_->Graphics().ClearRect(0, 0, pixels, pixels);
  budget -= std::min(budget, room * sizeof(uint32_t));
  return true;
}

void GameCanvas::RenderBackdrop(int32_t width, int32_t height) {
  size_t all = SIZE_MAX;
  RenderBackdrop(width, height, all);
}

bool GameCanvas::RenderBackdrop(int32_t width, int32_t height, size_t& budget) {
  const int32_t w = width + 100;
  const int32_t h = height + 100;
  if (!backdropMaking_ || backdropMaking_->Width() != w || backdropMaking_->Height() != h) {
    backdropMaking_ = Picture::MakeUnfilled(w, h);  // white a band at a time
    if (!backdropMaking_) {
      pBackFade = nullptr;
      return true;
    }
    backdropWhiteTo_ = 0;
    // Whole tiles centred; an exact half rounds away from zero.
    const double n = std::lround(h / 64.0);
    backdropTileY_ = ToInt32(h / 2.0 - n * 64 / 2);
  }
  if (!pNoise) {
    pNoise = Picture::Make(64, 64);
    fx::Noise(pNoise, 100, 0);
    fx::BrightnessSmooth(pNoise->Mask(), 96);
  }
  const double m = std::lround(w / 64.0);
  const int32_t x0 = ToInt32(w / 2.0 - m * 64 / 2);
  ::Graphics& bf = backdropMaking_->Graphics();
  bf.ForeColor = Color::RGB(255, 255, 255);
  // Rows of tiles while they fit in what is left, and one at least.
  const size_t band = static_cast<size_t>(w) * 64 * sizeof(uint32_t);
  for (bool drew = false; backdropTileY_ <= h && budget > 0 && (!drew || band <= budget);
       backdropTileY_ += 64, drew = true) {
    const int32_t bottom = std::min(h, backdropTileY_ + 64);
    if (bottom > backdropWhiteTo_) {
      bf.FillRect(0, backdropWhiteTo_, w, bottom - backdropWhiteTo_);
      backdropWhiteTo_ = bottom;
    }
    for (int32_t x = x0; x <= w; x += 64) bf.DrawPicture(pNoise, x, backdropTileY_);
    budget -= std::min(budget, band);
  }
  if (backdropTileY_ <= h) return false;
  pBackFade = std::move(backdropMaking_);
  backdropMaking_ = nullptr;
  return true;
}

void GameCanvas::RenderBoard() {
  const bool turning = IsTurning();
  if (!grid) UpdateToDimensions();
  if (!Buffer.Held() || Buffer.Held()->Width() != grid->Width ||
      Buffer.Held()->Height() != grid->Height) {
    SetAside(Buffer, spareBuffer_);
    // Room for the turn's largest picture: it grows every frame.
    const size_t side = turning ? static_cast<size_t>(TurnedSide()) : 0;
    Buffer =
        Remade(spareBuffer_, grid->Width, grid->Height, side * side);  // the backdrop covers it
  } else {
    Buffer = Buffer.Held();
  }
  const PicturePtr& buffer = Buffer.Held();
  if (!buffer) {
    DrawMode = 0;
    return;
  }
  ::Graphics& bg = buffer->Graphics();

  const PicturePtr& board = BoardBuffer.Stale() ? nullptr : BoardBuffer.Held();
  const bool areasValid =
      pieceAreasBuffer_ == buffer.get() && board && pieceAreasGeneration_ == buffer->Generation() &&
      pieceAreasBoard_ == board.get() && pieceAreasBoardGeneration_ == board->Generation();
  if (!turning && DrawMode == 2 && board) {
    if (areasValid && board->Width() == buffer->Width() && board->Height() == buffer->Height()) {
      // Only where the piece and its guide were differs from the board.
      for (const PieceArea& a : pieceAreas_) {
        bg.DrawPicture(board, a.x, a.y, a.w, a.h, a.x, a.y, a.w, a.h);
      }
    } else {
      bg.DrawPicture(board, 0, 0);
    }
  } else {
    if (!turning) {
      // The backdrop, with the window's shaded edge already on it.
      const PicturePtr& back = BoardBack();
      if (back) bg.DrawPicture(back, 0, 0);
    } else {
      RenderTurnBackdrop();
      if (pBackFade) {
        // Where a frame composed in the canvas puts it.
        const PixelRect board = PictureRect(Width(), Height(), grid->Width, grid->Height);
        int32_t x = 0, y = 0;
        TurnBackdropAt(Width(), Height(), x, y);
        bg.DrawPicture(pBackFade, x - board.x, y - board.y);
      }
    }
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
      const PicturePtr& kept = BoardBuffer.Held();
      if (!kept || kept->Width() != buffer->Width() || kept->Height() != buffer->Height()) {
        BoardBuffer = Picture::MakeUnfilled(buffer->Width(), buffer->Height());
      } else {
        BoardBuffer = kept;
      }
      if (BoardBuffer.Held()) BoardBuffer.Held()->Graphics().DrawPicture(buffer, 0, 0);
    }
  }

  pieceAreas_.clear();
  std::vector<Cell> piece, guide;
  PieceCells(piece, guide);
  for (const Cell& cell : piece) {
    PaintBlock(cell.c, cell.r, mCurrentPieceType, bg, false);
    NotePieceArea(cell.c, cell.r);
  }
  // Where the two overlap, the guide lies on top.
  for (const Cell& cell : guide) {
    PaintBlock(cell.c, cell.r, mCurrentPieceType, bg, true);
    NotePieceArea(cell.c, cell.r);
  }

  if (turning) DrawTurnedCorners(bg, 0, 0, CornersOf(bg.Width(), bg.Height()));
  const PicturePtr& kept = BoardBuffer.Held();
  pieceAreasBuffer_ = buffer.get();
  pieceAreasGeneration_ = buffer->Generation();
  pieceAreasBoard_ = kept.get();
  pieceAreasBoardGeneration_ = kept ? kept->Generation() : 0;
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

GameCanvas::TurnedCorners GameCanvas::CornersOf(int32_t w, int32_t h) const {
  TurnedCorners corners;
  corners.w = w;
  corners.h = h;
  for (size_t k = 0; k < 4; ++k) {
    const int32_t x = ToInt32(grid->Xedge[k]), y = ToInt32(grid->Yedge[k]);
    corners.x[k] = x;
    corners.y[k] = y;
    // The first side that applies: the turned board's top and left corners
    // lie less than a pixel inside, its right and bottom ones a few.
    TurnedCorners::Side side = TurnedCorners::kOnNoSide;
    if (y == 0) {
      side = TurnedCorners::kOnTop;
    } else if (x == 0) {
      side = TurnedCorners::kOnLeft;
    } else if (x > w - 4) {
      side = TurnedCorners::kOnRight;
    } else if (y > h - 4) {
      side = TurnedCorners::kOnBottom;
    }
    corners.side[k] = side;
  }
  // Clockwise round the picture, as the corners come round the turned board.
  auto next = [](TurnedCorners::Side side) {
    switch (side) {
      case TurnedCorners::kOnTop:
        return TurnedCorners::kOnRight;
      case TurnedCorners::kOnRight:
        return TurnedCorners::kOnBottom;
      case TurnedCorners::kOnBottom:
        return TurnedCorners::kOnLeft;
      case TurnedCorners::kOnLeft:
        return TurnedCorners::kOnTop;
      case TurnedCorners::kOnNoSide:
        break;
    }
    return TurnedCorners::kOnNoSide;
  };
  corners.coverOutside = true;
  for (size_t k = 0; k < 4; ++k) {
    const TurnedCorners::Side side = corners.side[k];
    if (side == TurnedCorners::kOnNoSide || corners.side[(k + 1) % 4] != next(side)) {
      corners.coverOutside = false;
    }
  }
  return corners;
}

void GameCanvas::DrawTurnedCorners(::Graphics& g, int32_t ox, int32_t oy,
                                   const TurnedCorners& corners) {
  g.AntiAlias = false;
  g.ForeColor = Color::RGB(0, 0, 0);
  auto fill = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    g.FillPolygonInDevicePixels({0, ox + x1, oy + y1, ox + x2, oy + y2, ox + x3, oy + y3});
  };
  // Each triangle joins a corner, the one before it and the picture's
  // corner between them.
  const int32_t w = corners.w, h = corners.h;
  int32_t px = corners.x[3], py = corners.y[3];
  for (size_t k = 0; k < 4; ++k) {
    const int32_t x = corners.x[k], y = corners.y[k];
    switch (corners.side[k]) {
      case TurnedCorners::kOnTop:
        fill(0, 0, x, y, px, py);
        break;
      case TurnedCorners::kOnLeft:
        fill(0, h, x, y, px, h);
        break;
      case TurnedCorners::kOnRight:
        fill(w, 0, w, y, px, py);
        break;
      case TurnedCorners::kOnBottom:
        fill(w, h, x, h, w, py);
        break;
      case TurnedCorners::kOnNoSide:
        break;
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

PicturePtr GameCanvas::CopyOfBuffer() const {
  return VozovOvuzUtilityLibrary::CopyPicture(Buffer);
}
