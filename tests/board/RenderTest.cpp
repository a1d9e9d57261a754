// The board's drawing: board picture, block pictures, blink frames, the
// turned board and the score board, at backing scale 1 and 2.

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "board/BoardTestSupport.h"
#include "board/Globals.h"
#include "effects/RetinaSupport.h"
#include "framework/Canvas.h"
#include "framework/Clock.h"
#include "framework/Fonts.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "framework/RGBSurface.h"
#include "support/TestSupport.h"

namespace {

double HueDistance(double a, double b) {
  double d = std::fabs(a - b);
  return std::min(d, 1.0 - d);
}

bool IsGrey(Color c) {
  return c.red == c.green && c.green == c.blue;
}

// The board on a canvas of its own size at a given backing scale.
class RenderTest : public BoardTest {
 protected:
  void UseScale(int scale) {
    RetinaSupport::lastRetinaMultiple = 0;  // the multiple is sticky once 2
    Canvas::SetBackingScaleForTests(scale);
    board->SetBounds(0, 0, 300, 300);
    board->BoardWidth = board->BoardHeight = 300;
  }
  void TearDown() override { Canvas::SetBackingScaleForTests(0); }

  // An empty 20 x 20 field with no falling piece, drawn once.
  void EmptyBoard(int scale) {
    UseScale(scale);
    StartGame(20, 1);
    board->ReDrawBoard();  // learns the scale
    board->ClearField();
    board->mCurrentPiece = Array2D<bool>();
  }

  Color CellCentre(const PicturePtr& p, int32_t column, int32_t row) {
    return p->RGBSurface().Pixel(ToInt32(board->grid->Xpoint(column, row)),
                                 ToInt32(board->grid->Ypoint(column, row)));
  }
};

}  // namespace

TEST(Globals, TicksToTime) {
  struct Case {
    int32_t ticks;
    const char* text;
  };
  const Case cases[] = {
      {-5, ""},
      {0, ""},
      {60, ""},
      {61, "1s"},
      {3600, "60s"},
      {3601, "1m"},
      {216000, "60m"},
      {216300, "1h 5s"},
      {432000, "2h"},
      {5184000, "24h"},
      {5184000 + 2 * 216000 + 3 * 3600 + 4 * 60, "1d 2h 3m 4s"},
      {5184000 + 2 * 216000 + 3 * 3600 + 4 * 60 + 30, "1d 2h 3m 4s"},
      {2147483647, "414d 6h 3m 14s"},
  };
  for (const Case& c : cases) EXPECT_EQ(Globals::TicksToTime(c.ticks), c.text) << c.ticks;
}

TEST_F(RenderTest, EveryCellTypeShowsItsColourAtScaleOneAndTwo) {
  for (int scale : {1, 2}) {
    EmptyBoard(scale);
    const int32_t types[] = {1, 2, 3, 4, 5, 6, GameCanvas::kEleminator};
    for (int32_t i = 0; i < 7; ++i) board->mBlockField(i * 2, 19) = types[i];
    board->ReDrawBoard();
    ASSERT_TRUE(board->Buffer);
    EXPECT_EQ(board->Buffer->Width(), 300 * scale);
    EXPECT_EQ(board->BlockWidth, 15 * scale);
    for (int32_t i = 0; i < 7; ++i) {
      Color want = board->mBlockTypes[std::min<size_t>(types[i], 9)];
      Color got = CellCentre(board->Buffer, i * 2, 19);
      EXPECT_LT(HueDistance(got.Hue(), want.Hue()), 0.04)
          << "type " << types[i] << " scale " << scale;
      EXPECT_GT(got.Saturation(), 0.3) << "type " << types[i];
      EXPECT_TRUE(IsGrey(CellCentre(board->Buffer, i * 2 + 1, 19))) << "gap after " << types[i];
    }
  }
}

TEST_F(RenderTest, AnEmptyFieldShowsTheGrainyBackdrop) {
  EmptyBoard(1);
  board->ReDrawBoard();
  RGBSurface& s = board->Buffer->RGBSurface();
  int lowest = 255, highest = 0;
  for (int y = 0; y < 300; y += 3) {
    for (int x = 0; x < 300; x += 3) {
      Color c = s.Pixel(x, y);
      ASSERT_TRUE(IsGrey(c));
      lowest = std::min<int>(lowest, c.red);
      highest = std::max<int>(highest, c.red);
    }
  }
  EXPECT_GE(lowest, 225);  // a faint grain over white
  EXPECT_GT(highest, lowest);
}

// The backdrop is one 64-pixel tile of grain repeated, whole tiles centred
// in it, and it lies centred on the board. Over a backdrop kept from a
// larger board, an odd number of device pixels larger, half a pixel is
// left over: the backdrop's spare column and row lie right of and below
// the board, so its tiles begin at a known column and row of the board.
// The turned frames place it by the same rule, so comparing them with the
// straight board cannot tell a pixel off.
TEST_F(RenderTest, TheBackdropsTilesLieCentredOnTheBoardWithTheSparePixelRightAndBelow) {
  // The backdrop is made for a board of madeFor points at scale 1; it
  // repeats the tile from (firstTile, firstTile), which the board of side
  // points at scale shows from (onBoard, onBoard).
  // clang-format off
  const struct { int madeFor, side, scale, firstTile, onBoard; } rows[] = {
      // 401 pixels, six tiles from 8; a board of 300, 50 in from its left.
      {301, 300, 1,  8, 22},
      // 433 pixels, seven tiles from -7; a board of 400, 16 in.
      {333, 200, 2, 57, 41},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "backdrop for " << row.madeFor << ", board " << row.side
                                    << " at scale " << row.scale);
    // The backdrop made for a larger board at scale 1, and kept.
    board->pBackFade = nullptr;
    UseScale(1);
    board->SetBounds(0, 0, row.madeFor, row.madeFor);
    board->BoardWidth = board->BoardHeight = row.madeFor;
    StartGame(20, 1);
    board->ReDrawBoard();
    ASSERT_TRUE(board->pBackFade);
    ASSERT_EQ(board->pBackFade->Width(), row.madeFor + 100);
    const Picture* backdrop = board->pBackFade.get();

    UseScale(row.scale);
    board->SetBounds(0, 0, row.side, row.side);
    board->BoardWidth = board->BoardHeight = row.side;
    board->UpdateToDimensions();
    board->ReDrawBoard();  // learns the scale
    board->ClearField();
    board->mCurrentPiece = Array2D<bool>();
    board->ReDrawBoard();
    ASSERT_EQ(board->pBackFade.get(), backdrop);
    const QImage& back = board->pBackFade->ImageForReading();
    const QImage& shown = board->Buffer->ImageForReading();
    ASSERT_EQ(shown.width(), row.side * row.scale);

    // Pixels of the board unlike the tile laid from (phase, phase).
    const int tile = 64, side = shown.width();
    auto misses = [&](int phase) {
      int n = 0;
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
          const int tx = ((x - phase) % tile + tile) % tile,
                    ty = ((y - phase) % tile + tile) % tile;
          n += (shown.pixel(x, y) | 0xFF000000u) !=
               (back.pixel(row.firstTile + tx, row.firstTile + ty) | 0xFF000000u);
        }
      }
      return n;
    };
    const int missed = misses(row.onBoard);
    std::string where;
    if (missed > 0) {
      for (int phase = 0; phase < tile; ++phase) {
        if (misses(phase) == 0) where += " " + std::to_string(phase);
      }
    }
    EXPECT_EQ(missed, 0) << "the tiles begin at"
                         << (where.empty() ? std::string(" no whole pixel") : where) << ", not "
                         << row.onBoard;
  }
}

TEST_F(RenderTest, AFieldWithoutColumnsOrRowsDrawsNoCells) {
  for (int scale : {1, 2}) {
    for (auto [columns, rows] : {std::pair{0, 0}, {0, 20}, {20, 0}}) {
      SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows) + " at scale " +
                   std::to_string(scale));
      UseScale(scale);
      board->FieldWidth = columns;
      board->FieldHeight = rows;
      board->Start(1);     // draws the board
      board->GameCycle();  // no piece has room: the game ends
      Clock::Advance(1000);
      EXPECT_FALSE(board->Running());
      EXPECT_EQ(board->BlockWidth, 0);
      EXPECT_EQ(board->BlockHeight, 0);
      for (double angle : {0.0, 30.0}) {
        board->grid->Rotate(angle);
        board->ReDrawBoard();
        ASSERT_TRUE(board->Buffer);
        // The grainy backdrop alone, and black corners where it is turned.
        RGBSurface& s = board->Buffer->RGBSurface();
        for (int y = 0; y < board->Buffer->Height(); y += 5) {
          for (int x = 0; x < board->Buffer->Width(); x += 5) {
            ASSERT_TRUE(IsGrey(s.Pixel(x, y))) << angle << " at " << x << "," << y;
          }
        }
      }
      board->grid->Rotate(0);
    }
  }
}

TEST_F(RenderTest, TheDropGuideLiesWhereThePieceWouldLand) {
  EmptyBoard(1);
  board->mBlockField(5, 19) = 3;  // a cell under the piece's left column
  board->SetPiece(GameCanvas::kCorner3, 5, 0);
  int32_t h = board->mCurrentPiece.Ubound2();
  for (bool ghost : {true, false}) {
    board->ShowGhost = ghost;
    board->ReDrawBoard();
    // Lowest row of the piece ends on row 18, above the filled cell.
    int32_t landedTop = 18 - h;
    int32_t column = -1, row = -1;
    for (int32_t c = 0; c <= board->mCurrentPiece.Ubound1() && column < 0; ++c) {
      if (board->mCurrentPiece(c, h)) column = c, row = h;
    }
    ASSERT_GE(column, 0);
    Color guide = CellCentre(board->Buffer, 5 + column, landedTop + row);
    Color solid = CellCentre(board->Buffer, 5 + column, row);
    Color between = CellCentre(board->Buffer, 5 + column, row + 1 + (landedTop - 0) / 2);
    if (ghost) {
      EXPECT_FALSE(IsGrey(guide));
      EXPECT_LT(HueDistance(guide.Hue(), solid.Hue()), 0.05);
      EXPECT_LT(guide.Saturation(), solid.Saturation());  // paler than the piece
    } else {
      EXPECT_TRUE(IsGrey(guide));
    }
    EXPECT_TRUE(IsGrey(between));
  }
}

TEST_F(RenderTest, TheHiddenBlinkFrameHasTheFullRowsEmpty) {
  EmptyBoard(1);
  board->FillRow(19, 2);
  board->FillRow(17, 4);
  board->mBlockField(3, 18) = 5;
  board->DeleteFilledRows();
  ASSERT_TRUE(board->AnimationCache1 && board->AnimationCache2);
  for (int32_t c : {0, 7, 19}) {
    EXPECT_FALSE(IsGrey(CellCentre(board->AnimationCache1, c, 19)));
    EXPECT_TRUE(IsGrey(CellCentre(board->AnimationCache2, c, 19)));
    EXPECT_TRUE(IsGrey(CellCentre(board->AnimationCache2, c, 17)));
  }
  // The row that is not full shows in both frames.
  EXPECT_FALSE(IsGrey(CellCentre(board->AnimationCache2, 3, 18)));
  EXPECT_FALSE(IsGrey(CellCentre(board->AnimationCache1, 3, 18)));
}

TEST_F(RenderTest, TheTurnedBoardHasBlackCornersAndNoBackPaint) {
  int backPaints = 0;
  board->BoardBackPaint.Bind([&](Graphics&) { ++backPaints; });
  for (double angle : {45.0, 20.0, -60.0}) {
    EmptyBoard(1);
    backPaints = 0;
    board->grid->Rotate(angle);
    board->ReDrawBoard();
    ASSERT_TRUE(board->Buffer);
    const int w = board->Buffer->Width(), h = board->Buffer->Height();
    EXPECT_GT(w, 300);
    RGBSurface& s = board->Buffer->RGBSurface();
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
      EXPECT_EQ(s.Pixel(x, y), Color::RGB(0, 0, 0)) << angle << " at " << x << "," << y;
    }
    EXPECT_NE(s.Pixel(w / 2, h / 2), Color::RGB(0, 0, 0));
    EXPECT_EQ(backPaints, 0);
    board->grid->Rotate(90);
    board->ReDrawBoard();
    EXPECT_EQ(backPaints, 1);  // a right angle is not a turn
  }
}

TEST_F(RenderTest, ATurnedFrameDrawnStraightIntoTheCanvasIsTheTurnedBoardPicture) {
  // The canvas reaches past the window's left edge, as while the window
  // turns the board, and is wider than the board. Play runs: no screen is
  // drawn over the board.
  window.SetSize(400, 400);
  board->IsRunning.Bind([] { return true; });
  for (int scale : {1, 2}) {
    for (double angle : {3.0, 20.0, 37.0, 45.0, 71.5, -30.0, -84.0}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", angle " << angle);
      EmptyBoard(scale);
      board->SetBounds(-30, 0, 380, 300);
      for (int32_t r = 12; r < 20; ++r) board->FillRow(r, r % 6 + 1, {r % 7, 19 - r});
      board->SetPiece(GameCanvas::kCorner3, 8, 2);
      board->ShowGhost = true;
      board->grid->Rotate(angle);
      board->ReDrawBoard();
      // Drawn straight into the canvas, also a picture of odd size at
      // scale 2, which the scale cannot halve.
      EXPECT_TRUE(board->Buffer.Stale());
      const QImage frame = board->BackingImage().copy();
      // The turned board rendered whole lands pixel for pixel, its last
      // column or row left out where its size is odd; only the part inside
      // the window is drawn.
      const QImage picture = board->Buffer->ImageForReading().copy();
      const int x0 = board->xBoardAt * scale, y0 = board->yBoardAt * scale;
      const int w = picture.width() / scale * scale, h = picture.height() / scale * scale;
      int differ = 0, drawn = 0;
      for (int y = std::max(0, y0); y < std::min(frame.height(), y0 + h); ++y) {
        for (int x = std::max(30 * scale, x0); x < std::min(frame.width(), x0 + w); ++x) {
          ++drawn;
          differ += frame.pixel(x, y) != picture.pixel(x - x0, y - y0);
        }
      }
      EXPECT_EQ(differ, 0);
      EXPECT_GT(drawn, 250 * 250 * scale * scale);
    }
  }
}

TEST_F(RenderTest, AFrameOfATurnReportsOnlyWhereTheBoardsLieAndAllItChanged) {
  // A canvas reaching past both sides of the window, a black background and
  // a panel drawn over the canvas at every frame, as the window turns the
  // board.
  window.SetSize(400, 400);
  board->IsRunning.Bind([] { return true; });
  board->BackgroundPaint.Bind([](Graphics& g) {
    g.ForeColor = Color::RGB(0, 0, 0);
    g.FillRect(0, 0, g.Width(), g.Height());
  });
  auto panel = Picture::Make(40, 40);
  panel->Graphics().ForeColor = Color::RGB(200, 30, 90);
  panel->Graphics().FillOval(0, 0, 40, 40);
  board->Painted.Bind([&panel](Graphics& g) { g.DrawPicture(panel, 330, 12); });
  for (int scale : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    EmptyBoard(scale);
    board->SetBounds(-40, 0, 480, 300);
    for (int32_t r = 12; r < 20; ++r) board->FillRow(r, r % 6 + 1, {r % 7, 19 - r});
    board->SetPiece(GameCanvas::kCorner3, 8, 2);
    std::vector<PixelRect> reported;
    int reports = 0;
    board->Graphics().SetPartialChangeHandler([&](const std::vector<PixelRect>& rects) {
      ++reports;
      reported = rects;
    });
    for (int i = 1; i < 20; ++i) {
      SCOPED_TRACE(i);
      const QImage before = board->BackingImage().copy();
      reports = 0;
      board->grid->Rotate(-90.0 * i / 20);
      board->ReDrawBoard();
      if (i == 1) continue;  // the turn's first frame repaints the whole canvas
      ASSERT_EQ(reports, 1);
      const QImage& after = board->BackingImage();
      auto inside = [&](int x, int y) {
        return std::any_of(reported.begin(), reported.end(), [&](const PixelRect& r) {
          return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        });
      };
      int missed = 0;
      for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
          if (after.pixel(x, y) != before.pixel(x, y) && !inside(x, y)) ++missed;
        }
      }
      EXPECT_EQ(missed, 0) << "changed pixels not reported";
      // While the turned board is narrower than the window, the black at
      // the window's edge is not copied again.
      if (i <= 4) {
        EXPECT_FALSE(inside(42 * scale, 150 * scale));
      }
    }
  }
}

TEST_F(RenderTest, AFrameOfATurnRedrawsOnlyWhatTheTurnMoved) {
  // Over a backdrop that stays where it is, a frame that follows another
  // redraws the blocks and the strips the outline swept, not the board.
  window.SetSize(400, 400);
  board->IsRunning.Bind([] { return true; });
  for (int scale : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    EmptyBoard(scale);
    board->SetBounds(-40, 0, 480, 300);
    board->FillRow(19, 3, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    board->SetPiece(GameCanvas::kCorner3, 8, 2);
    std::vector<PixelRect> reported;
    board->Graphics().SetPartialChangeHandler(
        [&](const std::vector<PixelRect>& rects) { reported = rects; });
    for (int i = 1; i < 20; ++i) {
      SCOPED_TRACE(i);
      board->grid->Rotate(-90.0 * i / 20);
      board->ReDrawBoard();
      if (i == 1) continue;
      int64_t area = 0;
      for (const PixelRect& r : reported) area += static_cast<int64_t>(r.w) * r.h;
      const int64_t turned = static_cast<int64_t>(board->grid->Width) * board->grid->Height;
      EXPECT_LT(area * 2, turned) << "of " << turned;
    }
  }
}

TEST_F(RenderTest, ATurnMakesItsPicturesOnItsFirstFrameOnly) {
  // Twenty frames of a quarter turn in a canvas wider than the window, while
  // play runs and while a screen is drawn into the board picture.
  window.SetSize(400, 400);
  for (bool running : {true, false}) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << (running ? ", running" : ", paused"));
      EmptyBoard(scale);
      board->IsRunning.Bind([running] { return running; });
      board->DrawOverlay.Bind([](Graphics& g) {
        g.FillRectTranslucent(0, 0, g.Width(), g.Height(), Color::RGB(40, 40, 40), 0.5);
      });
      board->SetBounds(-30, 0, 380, 300);
      for (int32_t r = 14; r < 20; ++r) board->FillRow(r, r % 6 + 1, {r % 7});
      const Picture* back = nullptr;
      uint64_t backGeneration = 0;
      const uchar* memory = nullptr;
      for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        board->grid->Rotate(90.0 * i / 20);
        board->ReDrawBoard();
        ASSERT_TRUE(board->pBackFade);
        if (i == 1) {
          back = board->pBackFade.get();
          backGeneration = board->pBackFade->Generation();
        }
        // The backdrop is made for the widest angle at once.
        EXPECT_EQ(board->pBackFade.get(), back);
        EXPECT_EQ(board->pBackFade->Generation(), backGeneration);
        if (running) {
          // Composed in the canvas: no board picture is rendered.
          EXPECT_TRUE(!board->Buffer.Held() || board->Buffer.Stale());
          continue;
        }
        // The picture the screen is drawn into changes size every frame, in
        // the memory of the first.
        ASSERT_TRUE(board->Buffer.Held());
        const uchar* bits = board->Buffer.Held()->ImageForReading().constBits();
        if (i == 1) memory = bits;
        EXPECT_EQ(bits, memory);
      }
    }
  }
}

TEST_F(RenderTest, ThePausedScreenIsDrawnOncePerRenderedPicture) {
  EmptyBoard(1);
  bool running = false;
  int overlays = 0;
  board->IsRunning.Bind([&] { return running; });
  board->DrawOverlay.Bind([&](Graphics&) { ++overlays; });
  board->ReDrawBoard();
  board->Refresh();  // paint with nothing changed
  board->Refresh();
  EXPECT_EQ(overlays, 1);
  board->ReDrawBoard();  // forced: a clean board, the screen anew
  EXPECT_EQ(overlays, 2);
  running = true;
  board->Refresh();
  EXPECT_FALSE(board->bBlurredBuffer);
  EXPECT_EQ(overlays, 2);
}

TEST_F(RenderTest, BlockPicturesAreCachedPerColourGuideAndSize) {
  EmptyBoard(1);
  auto g = Picture::Make(50, 50);
  board->pBlock.clear();
  board->cBlockLookup.clear();
  board->PaintBlock(0, 0, 2, g->Graphics(), false);
  board->PaintBlock(1, 0, 2, g->Graphics(), false);
  ASSERT_EQ(board->pBlock.size(), 1u);
  PicturePtr first = board->pBlock[0];
  board->PaintBlock(2, 0, 2, g->Graphics(), true);
  ASSERT_EQ(board->pBlock.size(), 2u);
  EXPECT_TRUE(board->cBlockLookup[1].ghost);
  EXPECT_EQ(board->pBlock[0], first);  // drawn again, not rebuilt
  // A colour with a 255 component still has a guide entry of its own.
  board->PaintBlock(0, 0, 1, g->Graphics(), false);
  board->PaintBlock(0, 0, 1, g->Graphics(), true);
  EXPECT_EQ(board->pBlock.size(), 4u);
  // Another size rebuilds in place; the key keeps its place.
  board->DrawBlock(g->Graphics(), 20, 20, board->mBlockTypes[2], false, 9, 9);
  EXPECT_EQ(board->pBlock.size(), 4u);
  EXPECT_EQ(board->pBlock[0]->Width(), 9);
  board->PaintBlock(0, 0, 2, g->Graphics(), false);
  EXPECT_EQ(board->pBlock[0]->Width(), board->BlockWidth);
  board->ClearBlockCache();
  EXPECT_TRUE(board->pBlock.empty() && board->cBlockLookup.empty());
  // A block of even width is placed exactly half its width left of x.
  auto p = Picture::Make(40, 40);
  board->DrawBlock(p->Graphics(), 20, 20, board->mBlockTypes[5], false, 10, 10);
  EXPECT_TRUE(IsGrey(p->RGBSurface().Pixel(14, 20)) && p->RGBSurface().Pixel(14, 20).red == 255);
  EXPECT_FALSE(IsGrey(p->RGBSurface().Pixel(16, 20)));
}

TEST_F(RenderTest, TheScoreBoardPutsThePreviewAndFiguresInPlace) {
  bool running = true;
  board->IsRunning.Bind([&] { return running; });
  for (int scale : {1, 2}) {
    running = true;
    RetinaSupport::lastRetinaMultiple = 0;
    Canvas::SetBackingScaleForTests(scale);
    StartGame(20, 3);
    board->ReDrawBoard();  // the board learns the scale
    auto* panel = window.Add<Canvas>();
    panel->SetBounds(0, 0, 100, 100);
    board->mNextPieceType = GameCanvas::kBar3;
    board->mNextPiece = Array2D<bool>(2, 0);
    for (int i = 0; i < 3; ++i) board->mNextPiece(i, 0) = true;
    board->score = 1234;
    board->DrawScoreBoard(&panel->Graphics(), false);
    ASSERT_TRUE(board->pScoreBuffer);
    const int s = scale;
    EXPECT_EQ(board->pScoreBuffer->Width(), 100 * s);
    RGBSurface& px = board->pScoreBuffer->RGBSurface();
    Color colour = board->mBlockTypes[GameCanvas::kBar3];
    for (int x : {36, 50, 64}) {
      Color c = px.Pixel(x * s, 25 * s);
      EXPECT_LT(HueDistance(c.Hue(), colour.Hue()), 0.05) << x << " scale " << s;
    }
    EXPECT_EQ(px.Pixel(25 * s, 25 * s), Color::RGB(0, 0, 0));  // left of the piece
    // Labels end left of the middle, values start right of it.
    int left = 0, right = 0, middle = 0;
    for (int y = 50 * s; y < 98 * s; ++y) {
      for (int x = 2 * s; x < 98 * s; ++x) {
        bool lit = px.Pixel(x, y).red > 100;
        if (x < 48 * s)
          left += lit;
        else if (x >= 52 * s)
          right += lit;
        else if (x >= 49 * s && x < 51 * s)
          middle += lit;
      }
    }
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
    EXPECT_EQ(middle, 0);
    EXPECT_EQ(px.Pixel(0, 0), Color::FromHex(0x3F3F3F));  // the frame
    // Paused: the inside darkens to half, the frame stays.
    Color before = px.Pixel(36 * s, 25 * s);
    running = false;
    board->DrawScoreBoard(&panel->Graphics(), false);
    Color after = board->pScoreBuffer->RGBSurface().Pixel(36 * s, 25 * s);
    EXPECT_NEAR(after.green, before.green / 2, 2);
    EXPECT_EQ(board->pScoreBuffer->RGBSurface().Pixel(0, 0), Color::FromHex(0x3F3F3F));
    // Without the preview the upper half stays as it was.
    running = true;
    board->DrawScoreBoard(&panel->Graphics(), false);
    before = board->pScoreBuffer->RGBSurface().Pixel(36 * s, 25 * s);
    board->mNextPieceType = GameCanvas::kEleminator;
    board->mNextPiece = Array2D<bool>(0, 0);
    board->mNextPiece(0, 0) = true;
    board->DrawScoreBoard(&panel->Graphics(), true);
    Color kept = board->pScoreBuffer->RGBSurface().Pixel(36 * s, 25 * s);
    EXPECT_EQ(kept, before);
  }
}

TEST_F(RenderTest, TheScoreFontIsTheLastRoundedFaceOrTheFirstArial) {
  struct Case {
    std::vector<std::string> fonts;
    std::string chosen;
  };
  const Case cases[] = {
      {{"Arial", "Arial Black", "Arial Rounded MT Bold"}, "Arial Rounded MT Bold"},
      {{"Courier", "arial narrow", "Arial"}, "arial narrow"},
      {{"DejaVu Sans"}, ""},
  };
  for (const Case& c : cases) {
    SetInstalledFontsForTests(c.fonts);
    TestBoard* b = window.Add<TestBoard>();
    EXPECT_EQ(b->GetScoreFont(), c.chosen);
    SetInstalledFontsForTests({});
  }
}

TEST_F(RenderTest, PicturesOfABoardMidGameAreKeptForLooking) {
  std::filesystem::path folder = TestResources().parent_path().parent_path() / "screenshots";
  std::filesystem::create_directories(folder);
  for (int scale : {1, 2}) {
    UseScale(scale);
    StartGame(20, 4, 11);
    board->ShowGhost = true;
    Random fill(5);
    for (int32_t r = 12; r <= 19; ++r) {
      for (int32_t c = 0; c < 20; ++c) {
        if (fill.InRange(0, 3) > 0) board->mBlockField(c, r) = fill.InRange(1, 6);
      }
    }
    board->ReDrawBoard();
    ASSERT_TRUE(board->Buffer);
    std::string name = "board-scale" + std::to_string(scale) + ".png";
    EXPECT_TRUE(
        board->Buffer->ImageForReading().save(QString::fromStdString((folder / name).string())));
    auto* panel = window.Add<Canvas>();
    panel->SetBounds(0, 0, 100, 100);
    board->DrawScoreBoard(&panel->Graphics(), false);
    name = "scoreboard-scale" + std::to_string(scale) + ".png";
    EXPECT_TRUE(board->pScoreBuffer->ImageForReading().save(
        QString::fromStdString((folder / name).string())));
  }
}

TEST_F(RenderTest, APieceOnlyRenderMatchesAFullOne) {
  for (int scale : {1, 2}) {
    UseScale(scale);
    StartGame(20, 2, 21);
    board->ShowGhost = true;
    for (int32_t c = 0; c < 20; c += 2) board->mBlockField(c, 19) = 1 + c % 6;
    board->ReDrawBoard();
    const char moves[] = "LLRRRLRLLRRR";
    for (char m : moves) {
      if (m == 'L') board->MoveLeft();
      if (m == 'R') board->MoveRight();
      ASSERT_TRUE(board->Buffer);
      QImage quick = board->Buffer->ImageForReading().copy();
      board->ReDrawBoard();  // forced: backdrop, cells and piece anew
      QImage full = board->Buffer->ImageForReading().copy();
      ASSERT_EQ(quick, full) << "after " << m << " at scale " << scale;
    }
  }
}

TEST_F(RenderTest, AMoveRedrawsAndReportsOnlyThePiecesCells) {
  for (int scale : {1, 2}) {
    UseScale(scale);
    StartGame(20, 2, 21);
    board->ShowGhost = true;
    board->IsRunning.Bind([] { return true; });  // no paused screen over the board
    board->ReDrawBoard();
    std::vector<PixelRect> reported;
    int reports = 0;
    board->Graphics().SetPartialChangeHandler([&](const std::vector<PixelRect>& rects) {
      ++reports;
      reported = rects;
    });
    const char moves[] = "LRRL";
    for (char m : moves) {
      if (m == 0) break;
      reports = 0;
      ASSERT_TRUE(m == 'L' ? board->MoveLeft() : board->MoveRight());
      // The piece and its guide, where they were and where they are: at
      // most four cells each, a cell's size apiece, inside the board.
      ASSERT_EQ(reports, 1) << m << " at scale " << scale;
      ASSERT_FALSE(reported.empty());
      EXPECT_LE(reported.size(), 16u);
      for (const PixelRect& r : reported) {
        EXPECT_LE(r.w, board->BlockWidth);
        EXPECT_LE(r.h, board->BlockHeight);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, 300 * scale);
        EXPECT_LE(r.y + r.h, 300 * scale);
      }
      const QImage quick = board->BackingImage().copy();
      board->ReDrawBoard();  // forced: the whole canvas anew
      EXPECT_EQ(reports, 1) << "a full frame reports the whole canvas";
      ASSERT_EQ(quick, board->BackingImage()) << "after " << m << " at scale " << scale;
    }
  }
}

TEST_F(RenderTest, AMoveRedrawsOnlyTheCellsItChangesAndEachFrameMatchesAFullOne) {
  // A bar of three with its guide below, cells a block's size apart. Flat,
  // a step aside changes the end cells of each; a step down, the bar's
  // cells only; upright, a step aside changes every cell of both. A piece
  // that changes its kind (K, then a step aside) changes also the cells it
  // keeps.
  struct Step {
    char move;
    size_t cells;  // redrawn
  };
  // clang-format off
  const Step steps[] = {
      {'L', 4}, {'R', 4}, {'R', 4}, {'D', 6}, {'T', 8}, {'L', 12}, {'T', 8}, {'D', 6}, {'L', 4},
      {'K', 8},
  };
  // clang-format on
  for (int scale : {1, 2}) {
    UseScale(scale);
    StartGame(20, 2, 21);
    board->ShowGhost = true;
    board->IsRunning.Bind([] { return true; });  // no paused screen over the board
    for (int32_t c = 0; c < 20; c += 3) board->mBlockField(c, 19) = 1 + c % 6;
    board->SetPiece(GameCanvas::kBar3, 8, 2);
    board->ReDrawBoard();
    std::vector<PixelRect> reported;
    board->Graphics().SetPartialChangeHandler(
        [&](const std::vector<PixelRect>& rects) { reported = rects; });
    for (const Step& step : steps) {
      SCOPED_TRACE(testing::Message() << step.move << " at scale " << scale);
      reported.clear();
      switch (step.move) {
        case 'L':
          ASSERT_TRUE(board->MoveLeft());
          break;
        case 'R':
          ASSERT_TRUE(board->MoveRight());
          break;
        case 'D':
          board->GameCycle();
          break;
        case 'T':
          board->RotateRight();
          break;
        case 'K':
          board->mCurrentPieceType = board->mCurrentPieceType % 6 + 1;
          ASSERT_TRUE(board->MoveLeft());
          break;
      }
      EXPECT_EQ(reported.size(), step.cells);
      const QImage quick = board->BackingImage().copy();
      board->ReDrawBoard();  // forced: the whole canvas anew
      ASSERT_EQ(quick, board->BackingImage());
    }
  }
}

TEST_F(RenderTest, ThePausedScreenDrawnIntoTheBoardIsNotLeftBehindByAMove) {
  EmptyBoard(1);
  board->SetPiece(GameCanvas::kCorner3, 8, 0);
  bool running = false;
  board->IsRunning.Bind([&] { return running; });
  board->DrawOverlay.Bind([&](Graphics& g) {
    g.ForeColor = Color::RGB(255, 0, 0);
    g.FillRect(0, 0, 300, 300);
  });
  board->ReDrawBoard();  // the screen is drawn into the board picture
  running = true;
  board->MoveLeft();
  EXPECT_TRUE(IsGrey(board->Buffer->RGBSurface().Pixel(290, 290)));
}

TEST_F(RenderTest, TheBlinkShowsTheRowsEmptyThenFullInTurn) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    EmptyBoard(scale);
    board->FillRow(19, 2, {5});
    board->FillRow(18, 6, {5});
    board->SetPiece(GameCanvas::kEleminator, 5, 19);
    const int64_t start = Clock::NowMicros();
    board->GameCycle();  // fixes the piece: row 19 is full and blinks
    ASSERT_TRUE(board->IsAnimating());
    // What the canvas shows at a cell of the full row and of the row above.
    auto shown = [&](int32_t row) {
      const QImage& image = board->BackingImage();
      QColor c = image.pixelColor(ToInt32(board->grid->Xpoint(3, row)),
                                  ToInt32(board->grid->Ypoint(3, row)));
      return Color::RGB(c.red(), c.green(), c.blue());
    };
    // clang-format off
    const struct { int64_t atMs; bool rowShown; } steps[] = {
        {0, false}, {116, true}, {232, false}, {348, true}, {464, false},
    };
    // clang-format on
    for (const auto& s : steps) {
      Clock::AdvanceMicroseconds(start + s.atMs * 1000 - Clock::NowMicros());
      SCOPED_TRACE(s.atMs);
      ASSERT_TRUE(board->IsAnimating());
      EXPECT_EQ(board->AnimationFrame,
                s.rowShown ? board->AnimationCache1 : board->AnimationCache2);
      EXPECT_EQ(IsGrey(shown(19)), !s.rowShown);
      EXPECT_FALSE(IsGrey(shown(18)));  // not full: in both frames
    }
    Clock::Advance(600);
    EXPECT_FALSE(board->IsAnimating());
  }
}

TEST_F(RenderTest, APieceOnlyRedrawAfterAResizeATurnOrABlinkMatchesAFullOne) {
  // What the window does between two moves of the piece.
  const struct {
    const char* name;
    std::function<void(TestBoard&)> change;
  } cases[] = {
      {"nothing", [](TestBoard&) {}},
      {"resize",
       [](TestBoard& b) {
         b.SetBounds(0, 0, 240, 240);
         b.BoardWidth = b.BoardHeight = 240;
         b.UpdateToDimensions();
       }},
      {"quarter turn",
       [](TestBoard& b) {
         for (double angle : {30.0, 60.0, 90.0}) {
           b.grid->Rotate(angle);
           b.ReDrawBoard();
         }
         b.grid->Rotate(0);
         b.RotateBoardRight();
       }},
      {"blink",
       [](TestBoard& b) {
         b.FillRow(19, 3, {0});
         b.mBlockField(0, 18) = 0;
         b.SetPiece(GameCanvas::kEleminator, 0, 19);
         b.GameCycle();
         Clock::Advance(600);
         ASSERT_FALSE(b.IsAnimating());
       }},
      {"scale change",
       [](TestBoard&) {
         const int other = 3 - RetinaSupport::lastRetinaMultiple;
         RetinaSupport::lastRetinaMultiple = 0;
         Canvas::SetBackingScaleForTests(other);
       }},
  };
  for (int scale : {1, 2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " at scale " << scale);
      UseScale(scale);
      StartGame(20, 2, 21);
      board->ShowGhost = true;
      for (int32_t col = 2; col < 20; col += 2) board->mBlockField(col, 18) = 1 + col % 6;
      board->ReDrawBoard();
      c.change(*board);
      for (char m : std::string("LRRL")) {
        if (m == 'L') board->MoveLeft();
        if (m == 'R') board->MoveRight();
        QImage quick = board->BackingImage().copy();
        board->ReDrawBoard();  // forced: backdrop, cells and piece anew
        ASSERT_EQ(quick, board->BackingImage()) << "after " << m;
      }
    }
  }
}
