// Every frame of a random game, whatever shortcuts drew it, shows exactly
// what a board rendering the same state from scratch shows.

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "board/BoardTestSupport.h"
#include "effects/FillRectPlusModule.h"
#include "effects/RetinaSupport.h"
#include "framework/Canvas.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"
#include "support/TestSupport.h"

namespace {

// The board as a window binds it: a black background, the shaded edge that
// becomes the bottom at the next turn, a veil while play stops, and side
// panels drawn over the board while it turns.
struct Handlers {
  bool running = true;
  bool turning = false;
  PicturePtr panel;

  void Bind(GameCanvas& b) {
    b.BackgroundPaint.Bind([](Graphics& g) {
      g.ForeColor = Color::RGB(0, 0, 0);
      g.FillRect(0, 0, g.Width(), g.Height());
    });
    b.BoardBackPaint.Bind([&b](Graphics& g) {
      const double rotation = b.grid->Rotation;
      if (ToInt32(rotation) % 90 != 0) return;
      const int32_t s = ToInt32((g.Width() + g.Height()) / 2.0 * 0.015);
      int32_t n = ToInt32(rotation + (b.RotateToRight == b.IsRotated ? 0 : 180));
      while (n < 0) n += 360;
      while (n >= 360) n -= 360;
      FillRectPlusModule::FillRectPlusSetup(Color::RGB(0, 0, 0), 0.15);
      if (n == 0) FillRectPlusModule::FillRectPlus(g, 0, 0, s, g.Height());
      if (n == 180) FillRectPlusModule::FillRectPlus(g, g.Width() - s, 0, s, g.Height());
    });
    b.IsRunning.Bind([this] { return running; });
    b.DrawOverlay.Bind([](Graphics& g) {
      // Drawn twice, the veil would be darker: it must be drawn once.
      g.FillRectTranslucent(0, 0, g.Width(), g.Height(), Color::RGB(40, 40, 40), 0.5);
      g.ForeColor = Color::RGB(255, 255, 255);
      g.FillRect(g.Width() / 4.0, g.Height() / 3.0, g.Width() / 2.0, 6);
    });
    b.Painted.Bind([this](Graphics& g) {
      if (turning && panel) g.DrawPicture(panel, g.Width() - 50, 12);
    });
  }
};

// What the canvas shows, the window's black behind it: a repaint leaves the
// canvas clear outside the board, where the window's background shows.
QImage Shown(const QImage& backing) {
  QImage image = backing.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000u;
  }
  return image;
}

// A colour nothing draws: what a whole frame leaves of it, it did not paint.
constexpr uint32_t kMarker = 0xFFFF00FFu;

void FillWithMarker(Canvas& canvas) {
  Graphics& g = canvas.Graphics();
  g.ForeColor = Color::RGB(255, 0, 255);
  g.FillRect(0, 0, g.Width(), g.Height());
}

// Pixels of area that differ between two images, or that hold the marker,
// and the first of them.
struct Count {
  int pixels = 0, x = -1, y = -1;
};
template <typename Differs>
Count CountIn(const QImage& image, const PixelRect& area, Differs differs) {
  Count count;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (!differs(row[x], x, y)) continue;
      if (count.pixels++ == 0) count.x = x, count.y = y;
    }
  }
  return count;
}

class EveryFrameTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    reference = window.Add<TestBoard>();
    reference->RaiseOpen();
    panelCanvas = window.Add<Canvas>();
    panelCanvas->SetBounds(0, 0, 110, 110);
    handlers.panel = Picture::Make(40, 40);
    handlers.panel->Graphics().ForeColor = Color::RGB(200, 30, 90);
    handlers.panel->Graphics().FillOval(0, 0, 40, 40);
    handlers.Bind(*board);
    refHandlers.panel = handlers.panel;
    refHandlers.Bind(*reference);
    // The window draws the score board, preview included, after every
    // fixed piece: the preview's blocks share the board's cache.
    board->ScoreboardNeedsUpdate.Bind(
        [this] { board->DrawScoreBoard(&panelCanvas->Graphics(), false); });
  }
  void TearDown() override { Canvas::SetBackingScaleForTests(0); }

  // The board laid out at `side` points in a canvas `extra` points wider.
  void Layout(int side, int extra) {
    board->SetBounds(0, 0, side + extra, side);
    board->BoardWidth = board->BoardHeight = side;
    board->UpdateToDimensions();
  }

  // Renders the game's present state on the reference board, from scratch,
  // and compares what the two canvases show where the window shows them.
  // The reference draws a whole frame over a canvas of the marker colour:
  // none of it may be left. False after a failure.
  bool ExpectSameAsFromScratch(const std::string& what) {
    board->PaintNow();
    TestBoard& r = *reference;
    refHandlers.running = handlers.running;
    refHandlers.turning = handlers.turning;
    r.SetBounds(board->Left(), board->Top(), board->Width(), board->Height());
    r.PaintNow();  // a paint the new bounds asked for, before the frame compared
    r.FieldWidth = board->FieldWidth;
    r.FieldHeight = board->FieldHeight;
    r.BoardWidth = board->BoardWidth;
    r.BoardHeight = board->BoardHeight;
    r.RotateToRight = board->RotateToRight;
    r.IsRotated = board->IsRotated;
    r.ShowGhost = board->ShowGhost;
    r.InitVariablesToBoard();  // every row shown
    r.mBlockField = board->mBlockField;
    r.SetPiece(board->mCurrentPieceType, board->mCurrentX, board->mCurrentY);
    r.mCurrentPiece = board->mCurrentPiece;
    if (board->IsAnimating()) {
      // A blink frame: the board as it was fixed, the full rows shown or not.
      r.mCurrentPiece = Array2D<bool>();
      const bool hidden = board->AnimationFrame == board->AnimationCache2;
      for (int32_t row = 0; row <= board->yBoardBounds; ++row) {
        if (hidden && board->RowIsFull(row)) r.FillRow(row, 0);
      }
    }
    // A new backing scale is learnt by a first draw; then the game's grid,
    // turned or not, and nothing kept from earlier frames.
    const std::pair<int, double> scale{RetinaSupport::lastRetinaMultiple, board->BackingScale()};
    if (scale != referenceScale) r.ReDrawBoard();
    referenceScale = scale;
    *r.grid = *board->grid;
    r.BlockWidth = board->BlockWidth;
    r.BlockHeight = board->BlockHeight;
    r.pBackFade = board->pBackFade;  // the backdrop grows, never shrinks
    r.Buffer = nullptr;
    r.BoardBuffer = nullptr;
    r.ClearBlockCache();
    FillWithMarker(r);
    r.ReDrawBoard();
    // Read where they lie: copies of canvases this large would cost more
    // than drawing them.
    const QImage& got = board->BackingImage();
    const QImage& want = r.BackingImage();
    if (got.size() != want.size()) {
      ADD_FAILURE() << what << ": the canvases differ in size";
      return false;
    }
    const PixelRect shown = board->VisibleArea();
    const Count left = CountIn(want, shown, [](uint32_t p, int, int) { return p == kMarker; });
    if (left.pixels > 0) {
      ADD_FAILURE() << what << ": a whole frame left " << left.pixels
                    << " pixels of the marker, the first at " << left.x << "," << left.y;
      return false;
    }
    const int backing = ToInt32(r.BackingScale());
    if (!r.IsAnimating() && !refHandlers.turning && r.grid->Width == r.BoardWidth * backing &&
        r.grid->Height == r.BoardHeight * backing) {
      // The reference may have composed its board straight into the canvas:
      // it must show what the board picture, rendered whole, holds, where
      // that is drawn unscaled and nothing is drawn over it.
      const QImage picture = Shown(r.Buffer->ImageForReading());
      if (Shown(want.copy(r.xBoardAt * backing, r.yBoardAt * backing, picture.width(),
                          picture.height())) != picture) {
        ADD_FAILURE() << what << ": the canvas differs from the board picture";
        return false;
      }
    }
    const Count differ = CountIn(got, shown, [&want](uint32_t p, int x, int y) {
      const uint32_t q = reinterpret_cast<const uint32_t*>(want.constScanLine(y))[x];
      return (p | 0xFF000000u) != (q | 0xFF000000u);
    });
    if (differ.pixels == 0) return true;
    // Kept for looking at: what the game showed and what it should have.
    std::filesystem::path folder = TestResources().parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    Shown(got).save(QString::fromStdString((folder / "every-frame-got.png").string()));
    Shown(want).save(QString::fromStdString((folder / "every-frame-want.png").string()));
    ADD_FAILURE() << what << ": " << differ.pixels << " pixels differ, the first at " << differ.x
                  << "," << differ.y;
    return false;
  }

  void Turn(Random& rnd) {
    // As the window turns the board: widened canvas, frames at growing
    // angles up to the quarter turn, then the cells turned and laid out.
    const int side = board->BoardWidth;
    const int left = board->Left(), width = board->Width();
    const double by = (board->RotateToRight == board->IsRotated) ? 90 : -90;
    board->IsRotated = !board->IsRotated;
    board->SetBounds(left - 40, board->Top(), width + 80, board->Height());
    handlers.turning = true;
    const int frames = rnd.InRange(2, 5);
    for (int i = 1; i <= frames; ++i) {
      board->grid->Rotate(by * i / frames);
      board->ReDrawBoard();
      if (!ExpectSameAsFromScratch("turn frame " + std::to_string(i))) break;
      if (i == 1 && rnd.InRange(0, 1) == 0 && board->Running()) {
        board->MoveLeft();  // the wheel still moves the piece meanwhile
        if (!ExpectSameAsFromScratch("move while turning")) break;
      }
    }
    handlers.turning = false;
    board->grid->Rotate(0);
    by > 0 ? board->RotateBoardRight() : board->RotateBoardLeft();
    board->SetBounds(left, board->Top(), width, board->Height());
    board->BoardWidth = board->BoardHeight = side;
    board->UpdateToDimensions();
  }

  void PlayRandomGame(int scale) {
    RetinaSupport::lastRetinaMultiple = 0;
    Canvas::SetBackingScaleForTests(scale);
    int currentScale = scale;
    Random rnd(40 + scale);
    const int32_t sizes[] = {16, 20, 24};
    Layout(300, 0);
    StartGame(sizes[scale % 3], 3, 17);
    board->ShowGhost = true;
    board->ReDrawBoard();
    ExpectSameAsFromScratch("start");
    for (int step = 0; step < 120 && !HasFailure(); ++step) {
      const int pick = rnd.InRange(0, 99);
      std::string what;
      if (board->IsAnimating()) {
        what = "blink step";
        Clock::Advance(116);
      } else if (!board->Running()) {
        what = "new game";
        board->FieldWidth = board->FieldHeight = sizes[rnd.InRange(0, 2)];
        handlers.running = true;
        board->Start(rnd.InRange(1, 8));
      } else if (!handlers.running) {
        what = pick < 70 ? "turn while paused" : "resume";
        if (pick < 70) {
          Turn(rnd);
        } else {
          handlers.running = true;
          board->ReDrawBoard();
        }
      } else if (pick < 22) {
        what = "move left";
        board->MoveLeft();
      } else if (pick < 44) {
        what = "move right";
        board->MoveRight();
      } else if (pick < 50) {
        what = "turn piece left";
        board->RotateLeft();
      } else if (pick < 56) {
        what = "turn piece right";
        board->RotateRight();
      } else if (pick < 72) {
        what = "game cycle";
        board->GameCycle();
      } else if (pick < 75) {
        what = "hard drop";
        board->DropPiece();
      } else if (pick < 80) {
        // A nearly full bottom row and a one-cell piece over its gap.
        what = "clear";
        const int32_t gap = rnd.InRange(0, board->xBoardBounds);
        board->FillRow(board->yBoardBounds, rnd.InRange(1, 6), {gap});
        board->ReDrawBoard();
        board->SetPiece(GameCanvas::kEleminator, gap, 0);
        while (!board->PieceHasLanded()) board->GameCycle();
        board->GameCycle();
      } else if (pick < 84) {
        what = "quarter turn";
        Turn(rnd);
      } else if (pick < 88) {
        what = "resize";
        const int side = rnd.InRange(150, 330);
        Layout(side, rnd.InRange(0, 2) * 37);
        if (rnd.InRange(0, 1) == 0) board->MoveLeft();  // before any repaint
      } else if (pick < 91) {
        what = "scale change";
        currentScale = 3 - currentScale;
        Canvas::SetBackingScaleForTests(currentScale);
      } else if (pick < 94) {
        what = "pause";
        handlers.running = false;
        board->ReDrawBoard();
        board->Refresh();  // a later repaint must not draw the veil again
      } else if (pick < 97) {
        what = "guide switched";
        board->ShowGhost = !board->ShowGhost;
        board->ReDrawBoard();
      } else {
        what = "repaint";
        board->Refresh();
      }
      ExpectSameAsFromScratch("step " + std::to_string(step) + ", " + what);
    }
  }

  TestBoard* reference = nullptr;
  Canvas* panelCanvas = nullptr;
  Handlers handlers, refHandlers;
  std::pair<int, double> referenceScale{0, 0};
};

}  // namespace

TEST_F(EveryFrameTest, ARandomGameAtScaleOne) {
  PlayRandomGame(1);
}

TEST_F(EveryFrameTest, ARandomGameAtScaleTwo) {
  PlayRandomGame(2);
}

namespace {

// The board laid out in a window of width x height points as the game lays
// out its own, and where the canvas lies while the board turns: widened
// about its centre past both sides of the window.
struct WindowLayout {
  int canvasWidth, canvasHeight, side, turningLeft, turningWidth;
  WindowLayout(int width, int height) {
    canvasWidth = ToInt32(std::min(width - 120.0, width * 0.8));
    canvasHeight = height - 35;
    side = ToInt32(std::min(static_cast<double>(canvasWidth), height - 35.0));
    turningWidth = canvasWidth + 2 * (width - canvasWidth);
    turningLeft = ToInt32(4 + canvasWidth / 2.0 - turningWidth / 2.0);
  }
};

// The window at that size and backing scale, and the board in it as the
// game lays it out before a turn.
WindowLayout LayOut(Window& window, GameCanvas& board, int width, int height, int scale) {
  RetinaSupport::lastRetinaMultiple = 0;
  Canvas::SetBackingScaleForTests(scale);
  window.SetSize(width, height);
  const WindowLayout layout(width, height);
  board.SetBounds(4, 35, layout.canvasWidth, layout.canvasHeight);
  board.BoardWidth = board.BoardHeight = layout.side;
  board.UpdateToDimensions();
  return layout;
}

}  // namespace

TEST_F(EveryFrameTest, AWholeTurnedFramePaintsAllOfTheCanvasThatShows) {
  // Each frame of a turn either way drawn whole over a canvas of the
  // marker colour: none of it may be left where the window shows the
  // canvas, and the board is the board picture rendered whole. Odd sizes
  // at scale 2, the largest window, 3200 x 2400 device pixels, a window
  // made smaller, whose backdrop, kept from the larger board, is just the
  // turned board's size at 45 degrees, and boards whose turned right
  // corner lies farthest inside its side, a pixel and a half, at some
  // angles (1242 and 954 device pixels), and two whose turned
  // bottom corner lies over a pixel inside its side, with a nearly level
  // edge running to it.
  // clang-format off
  const struct { int width, height, scale, field, largerWidth = 0, largerHeight = 0; } rows[] = {
      {801, 603, 2, 16}, {1600, 1200, 2, 20}, {777, 555, 2, 24}, {1001, 751, 2, 20},
      {640, 481, 1, 16}, {873, 654, 2, 16, 1100, 861}, {800, 656, 2, 20}, {640, 512, 2, 16},
      {395, 316, 2, 16}, {1201, 900, 1, 16},
  };
  // clang-format on
  for (const auto& row : rows) {
    if (row.largerWidth > 0) {
      board->pBackFade = nullptr;  // as the game starts
      LayOut(window, *board, row.largerWidth, row.largerHeight, row.scale);
      StartGame(row.field, 3, 17);
      board->ReDrawBoard();
    }
    const WindowLayout layout = LayOut(window, *board, row.width, row.height, row.scale);
    StartGame(row.field, 3, 17);
    for (int32_t r = row.field / 2; r < row.field; ++r) board->FillRow(r, 1 + r % 6, {r % 5});
    board->ReDrawBoard();
    board->SetBounds(layout.turningLeft, 35, layout.turningWidth, layout.canvasHeight);
    // Each angle on its own: a fault at one does not hide those at others.
    auto frameAt = [&](double angle) {
      board->grid->Rotate(angle);
      SCOPED_TRACE(testing::Message()
                   << row.width << " x " << row.height << " at scale " << row.scale << ", board "
                   << row.field << ", at " << board->grid->Rotation);
      FillWithMarker(*board);
      board->ReDrawBoard();
      const QImage& frame = board->BackingImage();
      const PixelRect shown = board->VisibleArea();
      const Count left = CountIn(frame, shown, [](uint32_t p, int, int) { return p == kMarker; });
      ASSERT_EQ(left.pixels, 0) << "the first at " << left.x << "," << left.y;
      const QImage picture = board->Buffer->ImageForReading();
      const int x0 = board->xBoardAt * row.scale, y0 = board->yBoardAt * row.scale;
      const PixelRect drawn = {x0, y0, picture.width() / row.scale * row.scale,
                               picture.height() / row.scale * row.scale};
      const PixelRect both = {
          std::max(drawn.x, shown.x), std::max(drawn.y, shown.y),
          std::min(drawn.x + drawn.w, shown.x + shown.w) - std::max(drawn.x, shown.x),
          std::min(drawn.y + drawn.h, shown.y + shown.h) - std::max(drawn.y, shown.y)};
      const Count differ = CountIn(frame, both, [&](uint32_t p, int x, int y) {
        const auto* line = reinterpret_cast<const uint32_t*>(picture.constScanLine(y - y0));
        return (p | 0xFF000000u) != (line[x - x0] | 0xFF000000u);
      });
      ASSERT_EQ(differ.pixels, 0) << "the first at " << differ.x << "," << differ.y;
    };
    for (double by : {90.0, -90.0}) {
      for (int i = 1; i <= 20; ++i) frameAt(by * i / 20);
    }
    board->grid->Rotate(0);
  }
}

namespace {

// A quarter turn of twenty frames in a window laid out as the game lays
// out its own (sizes in points), and what may happen meanwhile: a pause
// (with the window repainted, as when it loses the focus), a resume, and
// wheel moves drawn straight before a frame, with no paint between.
struct TurnCase {
  int width, height, scale, field;
  double by;
  int pauseAt, resumeAt;  // after these frames; 0: never
  bool repaintOnPause;
  std::vector<int> movesBefore;
};

}  // namespace

TEST_F(EveryFrameTest, EveryFrameOfATurnWithPauseResumeAndMoves) {
  // clang-format off
  const TurnCase cases[] = {
      {1333, 999, 2, 20, 90, 5, 12, false, {3, 15}},
      {1600, 1200, 1, 16, -90, 5, 14, true, {2, 17}},
      {1001, 501, 2, 20, 90, 9, 11, false, {4, 13, 16}},
      {800, 656, 2, 20, -90, 0, 0, false, {4, 12}},
  };
  // clang-format on
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at scale " << c.scale
                                    << ", board " << c.field << ", by " << c.by);
    const WindowLayout layout = LayOut(window, *board, c.width, c.height, c.scale);
    StartGame(c.field, 3, 17);
    board->ShowGhost = true;
    // A few rows: most frames of the turn redraw only what it moved.
    for (int32_t r = c.field - 4; r < c.field; ++r) {
      for (int32_t col = 0; col < c.field; ++col) {
        if ((col + 3 * r) % 4 != 0) board->mBlockField(col, r) = 1 + (2 * col + r) % 6;
      }
    }
    board->SetPiece(GameCanvas::kCorner3, c.field / 2, 2);
    handlers.running = true;
    board->ReDrawBoard();
    ExpectSameAsFromScratch("before the turn");
    board->SetBounds(layout.turningLeft, 35, layout.turningWidth, layout.canvasHeight);
    board->IsRotated = !board->IsRotated;
    handlers.turning = true;
    bool left = true;
    for (int i = 1; i <= 20; ++i) {
      const std::string frame = "frame " + std::to_string(i);
      if (std::find(c.movesBefore.begin(), c.movesBefore.end(), i) != c.movesBefore.end()) {
        EXPECT_TRUE(left ? board->MoveLeft() : board->MoveRight());
        left = !left;
      }
      board->grid->Rotate(c.by * i / 20);
      board->ReDrawBoard();
      if (!ExpectSameAsFromScratch(frame)) break;
      if (i == c.pauseAt) {
        handlers.running = false;
        board->ReDrawBoard();
        if (c.repaintOnPause) board->Refresh();
        if (!ExpectSameAsFromScratch("paused after " + frame)) break;
      }
      if (i == c.resumeAt) {
        handlers.running = true;
        board->ReDrawBoard();
        if (!ExpectSameAsFromScratch("resumed after " + frame)) break;
      }
    }
    handlers.turning = false;
    board->grid->Rotate(0);
    c.by > 0 ? board->RotateBoardRight() : board->RotateBoardLeft();
    board->SetBounds(4, 35, layout.canvasWidth, layout.canvasHeight);
    board->UpdateToDimensions();
    ExpectSameAsFromScratch("after the turn");
  }
}

namespace {

// Pixels that differ between two images of one size, and how far, up to
// two pixels either way, what the first shows lies in the second.
std::string HowTheyDiffer(const QImage& want, const QImage& got) {
  auto differ = [&](int dx, int dy) {
    int pixels = 0;
    for (int y = 2; y < want.height() - 2; ++y) {
      for (int x = 2; x < want.width() - 2; ++x) {
        if (want.pixel(x, y) != got.pixel(x + dx, y + dy)) ++pixels;
      }
    }
    return pixels;
  };
  std::string how = std::to_string(differ(0, 0)) + " pixels differ";
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if ((dx || dy) && differ(dx, dy) == 0) {
        how += "; all of it lies " + std::to_string(dx) + ", " + std::to_string(dy) + " off";
      }
    }
  }
  return how;
}

}  // namespace

TEST_F(EveryFrameTest, TheBackdropStaysPutWhenATurnStartsAndEnds) {
  // The backdrop's grain, read in the window around the board's centre
  // (away from the piece and the shaded edge), must lie in the first and
  // last frames of a turn, and after it, exactly where the straight board
  // showed it: else the whole board changes twice a turn. Every window the
  // frame tests lay out, the game's window of 1600 x 1200 device pixels,
  // and the largest, 3200 x 2400.
  // clang-format off
  const struct { int width, height, scale, field; } rows[] = {
      {801, 603, 2, 16}, {1600, 1200, 2, 20}, {777, 555, 2, 24}, {1001, 751, 2, 20},
      {640, 481, 1, 16}, {1333, 999, 2, 20}, {1600, 1200, 1, 16}, {1001, 501, 2, 20},
      {800, 600, 2, 20}, {800, 600, 1, 16},
  };
  // clang-format on
  for (const auto& row : rows) {
    for (double by : {90.0, -90.0}) {
      SCOPED_TRACE(testing::Message() << row.width << " x " << row.height << " at scale "
                                      << row.scale << ", board " << row.field << ", by " << by);
      const WindowLayout layout = LayOut(window, *board, row.width, row.height, row.scale);
      StartGame(row.field, 3, 17);
      board->ReDrawBoard();
      // A square a third of the board's side about its centre, in the
      // window's device pixels.
      const int s = row.scale, side = board->BoardWidth / 3 * s;
      const PixelRect patch = {
          (board->Left() + board->xBoardAt + board->BoardWidth / 2) * s - side / 2,
          (board->Top() + board->yBoardAt + board->BoardHeight / 2) * s - side / 2, side, side};
      auto shown = [&] {
        return Shown(board->BackingImage().copy(patch.x - board->Left() * s,
                                                patch.y - board->Top() * s, patch.w, patch.h));
      };
      const QImage straight = shown();
      board->SetBounds(layout.turningLeft, 35, layout.turningWidth, layout.canvasHeight);
      board->IsRotated = !board->IsRotated;
      handlers.turning = true;
      for (int i : {1, 19}) {
        board->grid->Rotate(by * i / 20);
        board->ReDrawBoard();
        const QImage frame = shown();
        EXPECT_TRUE(frame == straight)
            << "frame " << i << " of 20: " << HowTheyDiffer(straight, frame);
      }
      handlers.turning = false;
      board->grid->Rotate(0);
      by > 0 ? board->RotateBoardRight() : board->RotateBoardLeft();
      board->SetBounds(4, 35, layout.canvasWidth, layout.canvasHeight);
      board->UpdateToDimensions();
      board->ReDrawBoard();
      const QImage after = shown();
      EXPECT_TRUE(after == straight) << "after the turn: " << HowTheyDiffer(straight, after);
    }
  }
}
