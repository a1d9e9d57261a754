// The start, paused and game-over screens and the overlay frame, drawn at
// backing scale 1 and 2 and kept as pictures in the build folder.

#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <vector>

#include "gamewindow/GameWindowTestSupport.h"
#include "support/BoundingBox.h"

namespace {

class Screens : public GameWindowTest, public testing::WithParamInterface<int> {
 protected:
  Screens() { scale = GetParam(); }

  std::string Name(const std::string& what) const {
    return what + "_scale" + std::to_string(GetParam()) + ".png";
  }
  void Save(const QImage& image, const std::string& what) const {
    EXPECT_TRUE(image.save(QString::fromStdString((ScreenshotFolder() / Name(what)).string())));
  }
  void SaveWindow(const std::string& what) {
    win->Refresh();
    Save(win->Widget()->grab().toImage(), "window_" + what);
  }

  // The board picture as shown, with whatever screen lies on it.
  QImage BoardPicture() {
    Board().ReDrawBoard();
    EXPECT_TRUE(Board().Buffer);
    return Board().Buffer->ImageForReading().copy();
  }

  // The box around every pixel lighter than the screen behind the text (or
  // of exactly that colour, for a dark one).
  static QRect Extent(const QImage& image, QRgb colour) {
    const bool light = qGray(colour) > 0xC0;
    auto text = [&](int x, int y) {
      const QRgb p = image.pixel(x, y);
      return light ? qGray(p) >= 0xC8 : (p & 0xFFFFFF) == (colour & 0xFFFFFF);
    };
    return BoundingBox(image.width(), image.height(), text).Rect();
  }

  // The frame, and the text centred both ways in its light grey.
  void CheckFrameAndCentredText(const QImage& b) {
    const int w = b.width(), h = b.height();
    EXPECT_EQ(w, Board().BoardWidth * GetParam());
    for (QPoint p :
         {QPoint(0, h / 2), QPoint(w / 2, 0), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)}) {
      EXPECT_EQ(b.pixel(p) & 0xFFFFFF, 0x5F5F5Fu) << p.x() << "," << p.y();
    }
    const QRect text = Extent(b, 0xDDDDDD);
    ASSERT_TRUE(text.isValid());
    EXPECT_NEAR(text.center().x(), w / 2.0, 2.0 * GetParam());
    EXPECT_NEAR(text.center().y(), h / 2.0, h * 0.06);
    // Its shadow lies two pixels lower.
    int shadowed = 0;
    for (int y = 0; y + 2 < h; ++y) {
      for (int x = 0; x < w; ++x) {
        shadowed +=
            (b.pixel(x, y) & 0xFFFFFF) == 0xDDDDDD && (b.pixel(x, y + 2) & 0xFFFFFF) == 0x555555;
      }
    }
    EXPECT_GT(shadowed, 20);
  }
};

TEST_P(Screens, StartScreen) {
  const QImage b = BoardPicture();
  Save(b, "start");
  SaveWindow("start");
  CheckFrameAndCentredText(b);
  // Light grey at the top centre, darker towards the corners: the blocks
  // are hidden under it.
  const int w = b.width(), h = b.height();
  const int top = qGray(b.pixel(w / 2, 4));
  EXPECT_NEAR(top, 0xAF, 8);
  EXPECT_LT(qGray(b.pixel(4, h - 4)), top - 20);
  // Three lines, the first the biggest: the text spans well over a fifth
  // of the board's height.
  EXPECT_GT(Extent(b, 0xDDDDDD).height(), h / 5);
  // The opening may have paused the start-up game: the start lines win.
  // The same lines, where they were: the text's box, and nearly every pixel
  // (the toolkit may rasterise a glyph's edge anew once it has dropped a
  // font it had not used for a second, which a loaded machine takes).
  win->bPaused = true;
  const QImage again = BoardPicture();
  EXPECT_EQ(Extent(again, 0xDDDDDD), Extent(b, 0xDDDDDD));
  int differ = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) differ += again.pixel(x, y) != b.pixel(x, y);
  }
  EXPECT_LT(differ, w * h / 100);
}

TEST_P(Screens, PausedScreen) {
  StartGame();
  Clock::Advance(1000);
  Click(win->btnPause, 12, 12);
  ASSERT_TRUE(win->bPaused);
  const QImage b = BoardPicture();
  Save(b, "paused");
  SaveWindow("paused");
  CheckFrameAndCentredText(b);
  const int w = b.width();
  EXPECT_NEAR(qGray(b.pixel(w / 2, 4)), 0xAF, 8);
}

TEST_P(Screens, TheGradientIsKeptUntilTheBoardOutgrowsIt) {
  const int d = GetParam();
  StartGame();
  win->PauseGame();
  win->pPauseBack = nullptr;
  BoardPicture();
  PicturePtr kept = win->pPauseBack;
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Width(), 301 * d + 100);
  // clang-format off
  const struct { int32_t w, h; int32_t board; bool rebuiltAt1, rebuiltAt2; } rows[] = {
      { 610, 401, 366, false, true},   // larger: within the margin only at scale 1
      { 463, 336, 301, false, false},  // smaller: drawn scaled down
      { 800, 600, 565, true,  true},   // past the margin
      { 463, 336, 301, false, false},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.w << " x " << row.h);
    win->SetSize(row.w, row.h);
    const QImage b = BoardPicture();
    ASSERT_EQ(b.width(), row.board * d);
    const bool rebuilt = d == 1 ? row.rebuiltAt1 : row.rebuiltAt2;
    EXPECT_EQ(win->pPauseBack != kept, rebuilt);
    kept = win->pPauseBack;
    if (rebuilt) {
      EXPECT_EQ(kept->Width(), row.board * d + 100);
    }
    // Whatever its size, the gradient covers the whole board.
    EXPECT_NEAR(qGray(b.pixel(b.width() / 2, 4)), 0xAF, 8);
    EXPECT_LT(qGray(b.pixel(4, b.height() - 4)), qGray(b.pixel(b.width() / 2, 4)) - 20);
  }
}

TEST_P(Screens, GameOverScreen) {
  StartGame();
  BoardAccess::ClearField(Board());
  for (int32_t r = 10; r <= 19; ++r) BoardAccess::FillRow(Board(), r, 1 + r % 6, {r % 20});
  for (int32_t r = 0; r <= 3; ++r) BoardAccess::FillRow(Board(), r, 4, {r});
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 9);
  Board().ReDrawBoard();
  // The board as last seen, before the veil.
  const QImage before = Board().BoardBuffer->ImageForReading().copy();
  Clock::Advance(400);
  ASSERT_FALSE(Board().Running());
  win->HideOverlay();
  const QImage b = Board().Buffer->ImageForReading().copy();
  Save(b, "gameover");
  SaveWindow("gameover");
  CheckFrameAndCentredText(b);
  // The last board shows through a half-transparent grey veil.
  const int w = b.width(), h = b.height();
  for (QPoint p : {QPoint(w / 4, h * 3 / 4), QPoint(w * 3 / 4, h * 7 / 8), QPoint(w / 3, h / 3)}) {
    const QColor was(before.pixel(p)), now(b.pixel(p));
    EXPECT_NEAR(now.red(), (was.red() + 0x7F) / 2.0, 2) << p.x() << "," << p.y();
    EXPECT_NEAR(now.green(), (was.green() + 0x7F) / 2.0, 2);
    EXPECT_NEAR(now.blue(), (was.blue() + 0x7F) / 2.0, 2);
  }
  // One line only.
  EXPECT_LT(Extent(b, 0xDDDDDD).height(), h / 6);
}

TEST_P(Screens, OverlayFrame) {
  win->SetSize(610, 401);
  win->ShowSettings();
  const int d = GetParam();
  win->cOverlay->Refresh();
  win->cOverlay->PaintNow();
  const QImage canvas = win->cOverlay->BackingImage().copy();
  SaveWindow("overlay");
  ASSERT_TRUE(win->pOverlayBackdrop);
  PicturePtr frame = win->pOverlayBackdrop;
  ASSERT_EQ(frame->Width(), 342 * d);
  ASSERT_EQ(frame->Height(), 238 * d);
  const int uw = frame->Width(), uh = frame->Height();
  const QImage colours = frame->ImageForReading().copy();
  const QImage mask = frame->Mask()->ImageForReading().copy();
  Save(colours, "overlay_frame");
  Save(mask, "overlay_frame_mask");

  // Round corners: the very corner is clear.
  for (QPoint p : {QPoint(0, 0), QPoint(uw - 1, 0), QPoint(0, uh - 1), QPoint(uw - 1, uh - 1)}) {
    EXPECT_EQ(qGray(mask.pixel(p)), 255) << p.x() << "," << p.y();
  }
  // The panel is black and about three quarters opaque.
  EXPECT_EQ(colours.pixel(uw / 2, uh / 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(qGray(mask.pixel(uw / 2, uh / 2)), 0x3F);
  // The title band (20 pixels at scale 1) is opaque and light at its top.
  const int band = 20 * d;
  EXPECT_EQ(qGray(mask.pixel(uw / 2, band / 4)), 0);
  EXPECT_GT(qGray(colours.pixel(uw / 2, 2 * d)), qGray(colours.pixel(uw / 2, band - 3 * d)) + 30);
  EXPECT_EQ(qGray(mask.pixel(uw / 2, band + 2)), 0x3F);
  // A white outline along the edges.
  EXPECT_GT(qGray(colours.pixel(uw / 2, uh - 1)), 0xE0);
  EXPECT_GT(qGray(colours.pixel(0, uh / 2)), 0xE0);

  // On screen the corners let the board through.
  EXPECT_EQ(qAlpha(canvas.pixel(0, 0)), 0);
  EXPECT_NEAR(qAlpha(canvas.pixel(canvas.width() / 2, canvas.height() / 2)), 0xC0, 2);
}

TEST_P(Screens, NewLevelPanel) {
  win->SetSize(610, 401);
  ASSERT_EQ(win->cNewLevel->Width(), 110);
  ASSERT_EQ(win->cNewLevel->Height(), 55);
  // clang-format off
  const struct { int32_t level; std::vector<int> dotColumns; std::vector<int> gapColumns; int rows; } rows[] = {
      {2, {29, 42, 55}, {68}, 1},      // a bar of three, centred
      {5, {29, 55}, {42}, 2},          // the arch: two below, one above the gap
      {7, {29, 42, 68}, {55}, 1},      // the bar with a gap
      {3, {}, {}, 0},                  // "New Level!" alone
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    Board().Level = row.level;
    PicturePtr panel = Picture::Make(110, 55);
    win->cNewLevel->Redraw(&panel->Graphics());
    const QImage image = panel->ImageForReading().copy();
    Save(image, "newlevel_level" + std::to_string(row.level));
    // The text's height, as the panel measures it.
    PicturePtr probe = Picture::Make(10, 10);
    Graphics& g = probe->Graphics();
    g.Bold = true;
    g.TextFont = Board().GetScoreFont();
    g.TextSize = 165 * 0.08;
    const double top = 13 + g.TextHeight();
    // The bottom row of dots, 12 pixels across on a pitch of 13; the arch's
    // single dot one pitch above.
    const int y = static_cast<int>(top + 13 * (row.rows - 1)) + 6;
    for (int x : row.dotColumns) {
      EXPECT_GT(qGray(image.pixel(x + 6, y)), 0xF0) << x;
    }
    for (int x : row.gapColumns) {
      EXPECT_EQ(image.pixel(x + 6, y) & 0xFFFFFF, 0x222F22u) << x;
    }
    if (row.level == 5) {
      EXPECT_GT(qGray(image.pixel(42 + 6, static_cast<int>(top) + 6)), 0xF0);
    }
    // A border only around an unlocked piece.
    EXPECT_EQ(image.pixel(0, 30) & 0xFFFFFF, row.rows ? 0x3F5F3Fu : 0x222F22u);
    EXPECT_EQ(image.pixel(55, 54) & 0xFFFFFF, row.rows ? 0x3F5F3Fu : 0x222F22u);
  }
}

TEST_P(Screens, ThePauseButtonIsTintedGreenWhilePaused) {
  const int d = GetParam();
  auto tint = [&] {
    win->btnPause->Render();
    const QImage b = win->btnPause->pBuffer->ImageForReading();
    const QColor c(b.pixel(4 * d, b.height() / 2));
    return c.green() - c.red();
  };
  win->btnPause->Refresh();
  win->btnPause->PaintNow();
  EXPECT_LE(tint(), 1);  // no game: disabled, no tint
  StartGame();
  EXPECT_LE(tint(), 1);
  Click(win->btnPause, 12, 12);
  EXPECT_GT(tint(), 10);
  SaveWindow("pause_tint");
  Click(win->btnPause, 12, 12);
  EXPECT_LE(tint(), 1);
}

TEST_P(Screens, TheEdgeThatTheNextTurnBringsDownIsShaded) {
  const int d = GetParam();
  StartGame();
  BoardAccess::ClearField(Board());
  BoardAccess::SetPiece(Board(), GameCanvas::kBar3, 8, 0);
  // 301 points: a strip of 4 pixels, 9 at double scale.
  const int strip = d == 1 ? 4 : 9;
  // clang-format off
  const struct { bool toRight, rotated; bool left; } rows[] = {
      {true, true, true}, {false, false, true}, {true, false, false}, {false, true, false},
  };
  // clang-format on
  for (const auto& row : rows) {
    Board().RotateToRight = row.toRight;
    Board().IsRotated = row.rotated;
    const QImage b = BoardPicture();
    const int w = b.width();
    const int shaded = row.left ? strip - 1 : w - strip;
    const int plain = row.left ? strip : w - strip - 1;
    const int other = row.left ? w - 1 : 0;
    for (int y : {b.height() / 3, b.height() * 2 / 3}) {
      EXPECT_LT(qGray(b.pixel(shaded, y)), qGray(b.pixel(plain, y)) - 15) << row.left << " " << y;
      EXPECT_NEAR(qGray(b.pixel(other, y)), qGray(b.pixel(plain, y)), 12) << row.left << " " << y;
    }
    if (row.left && row.rotated) Save(b, "shade");
  }
}

INSTANTIATE_TEST_SUITE_P(Scale, Screens, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return "x" + std::to_string(info.param);
                         });

}  // namespace
