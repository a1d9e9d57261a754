// The window laid out for its size: board, side panels, overlay frame,
// toolbar band and the buttons locked to the right edge.

#include "framework/Mouse.h"
#include "framework/Screen.h"
#include "gamewindow/GameWindowTestSupport.h"

namespace {

using Layout = GameWindowTest;

struct Rect {
  int32_t left, top, width, height;
  friend bool operator==(const Rect&, const Rect&) = default;
};

Rect Of(const Control* c) {
  return {c->Left(), c->Top(), c->Width(), c->Height()};
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

TEST_F(Layout, EverySizePlacesBoardPanelsAndOverlay) {
  win->ShowSettings();  // the overlay is placed only while it shows
  // clang-format off
  const struct { int32_t w, h; Rect board; int32_t boardSize; Rect score, panel; int32_t overlayLeft, overlayTop; } rows[] = {
      { 463,  336, {4, 35,  343,  301},  301, { 351, 131, 108, 108}, { 351,  249, 108,  54},   60,  66},
      { 610,  401, {4, 35,  488,  366},  366, { 496, 163, 110, 110}, { 496,  284, 110,  55},  134,  99},
      { 500,  900, {4, 35,  380,  865},  380, { 388, 413, 108, 108}, { 388,  531, 108,  54},   79, 348},
      {1600,  400, {4, 35, 1280,  365},  365, {1288,  63, 308, 308}, {1288,  401, 308, 154},  629,  98},
      {3840, 2160, {4, 35, 3072, 2125}, 2125, {3080, 719, 756, 756}, {3080, 1550, 756, 378}, 1749, 978},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.w << " x " << row.h);
    win->SetSize(row.w, row.h);
    ASSERT_EQ(win->Width(), row.w);
    ASSERT_EQ(win->Height(), row.h);
    EXPECT_EQ(Of(win->GameView), row.board);
    EXPECT_EQ(Board().BoardWidth, row.boardSize);
    EXPECT_EQ(Board().BoardHeight, row.boardSize);
    EXPECT_EQ(Of(win->cScoreBoard), row.score);
    EXPECT_EQ(Of(win->cNewLevel), row.panel);
    EXPECT_EQ(Of(win->cOverlay), (Rect{row.overlayLeft, row.overlayTop, 342, 238}));
    // The page controls and the frame's title and close box go with it.
    EXPECT_EQ(win->btnOK->Left() - win->cOverlay->Left(), 242);
    EXPECT_EQ(win->btnOK->Top() - win->cOverlay->Top(), 205);
    EXPECT_EQ(win->btnCancelOverlay->Left() - win->cOverlay->Left(), 3);
    EXPECT_EQ(win->cOverlayTitle->Left() - win->cOverlay->Left(), 23);
    EXPECT_EQ(win->cOverlayTitle->Width(), 296);
    // The toolbar band spans the window.
    ASSERT_TRUE(win->Backdrop);
    EXPECT_EQ(win->Backdrop->Width(), row.w);
    EXPECT_EQ(win->Backdrop->Height(), 35);
  }
}

TEST_F(Layout, TheWindowKeepsItsLimits) {
  win->SetSize(100, 100);
  EXPECT_EQ(win->Width(), 463);
  EXPECT_EQ(win->Height(), 336);
  EXPECT_EQ(win->MaxWidth(), 32000);
  EXPECT_EQ(win->MaxHeight(), 32000);
}

TEST_F(Layout, RightLockedButtonsFollowAWidenedWindow) {
  // clang-format off
  const struct { cButtonBlack* winGame::*button; int32_t left463, left610; } rows[] = {
      {&winGame::btnNewGame,           7,   7},
      {&winGame::btnPause,           113, 113},
      {&winGame::btnHighscoresSmall, 375, 522},
      {&winGame::btnSettings,        403, 550},
      {&winGame::btnInfo,            431, 578},
  };
  // clang-format on
  for (const auto& row : rows) EXPECT_EQ(((*win).*(row.button))->Left(), row.left463);
  win->SetSize(610, 401);
  for (const auto& row : rows) EXPECT_EQ(((*win).*(row.button))->Left(), row.left610);
}

TEST_F(Layout, TheToolbarBandIsRebuiltOnlyWhenItIsTooNarrow) {
  win->SetSize(800, 400);
  PicturePtr band = win->Backdrop;
  win->SetSize(600, 400);
  EXPECT_EQ(win->Backdrop, band);  // a wider band serves a narrower window
  win->SetSize(900, 400);
  EXPECT_NE(win->Backdrop, band);
  // Light above, a sharp step to dark in the middle, black at the bottom.
  QImage strip = win->Backdrop->ImageForReading();
  EXPECT_EQ(QColor(strip.pixel(10, 0)).rgb(), QColor(0x87, 0x87, 0x87).rgb());
  EXPECT_EQ(QColor(strip.pixel(10, 17)).rgb(), QColor(0x2C, 0x2C, 0x2C).rgb());
  EXPECT_EQ(QColor(strip.pixel(10, 34)).rgb(), QColor(0, 0, 0).rgb());
  EXPECT_GT(qGray(strip.pixel(10, 16)), qGray(strip.pixel(10, 17)));
}

TEST_F(Layout, TheResizeGripFollowsThePointerWithinTheScreen) {
  SetScreensForTests({ScreenInfo{0, 0, 1920, 1080, 0, 25, 1920, 1055}});
  win->SetPosition(100, 100);
  const int32_t left = win->Left(), top = win->Top();
  StartGame();
  // Grabbed 3 points left of the grip's right edge and 7 above its bottom.
  win->cGrowHandle_MouseDown(win->cGrowHandle->Width() - 3, win->cGrowHandle->Height() - 7);
  EXPECT_TRUE(win->bResizing());
  // clang-format off
  const struct { int x, y; int32_t w, h; } rows[] = {
      {left + 600, top + 400, 603, 407},                     // follows, keeping the offset
      {5000, 5000, 1920 - left, 1080 - top},                 // stops at the screen's free area
      {0, 0, 463, 336},                                      // never below the minimum
  };
  // clang-format on
  const int32_t y = Board().mCurrentY;
  for (const auto& row : rows) {
    Mouse::SetForTests(Mouse::State{row.x, row.y, true});
    Clock::Advance(100);
    EXPECT_EQ(win->Width(), row.w) << row.x;
    EXPECT_EQ(win->Height(), row.h) << row.y;
  }
  // The game waits while the grip is dragged, and clicks do nothing.
  Clock::Advance(1000);
  EXPECT_EQ(Board().mCurrentY, y);
  win->PauseGame();
  Click(win->Widget(), 1, 200);
  EXPECT_TRUE(win->bPaused);
  // Let go between two ticks: one last step, then the drag is over.
  Mouse::SetForTests(Mouse::State{left + 700, top + 500, false});
  Clock::Advance(100);
  EXPECT_EQ(win->Width(), 703);
  EXPECT_EQ(win->Height(), 507);
  EXPECT_FALSE(win->bResizing());
  EXPECT_EQ(win->tmrWindowResize->Mode(), Timer::kModeOff);
  Mouse::SetForTests(std::nullopt);
  SetScreensForTests({});
}

TEST_F(Layout, ShowingAndHidingTheOverlay) {
  StartGame();
  EXPECT_FALSE(win->cOverlay->Visible());
  win->ShowSettings();
  EXPECT_TRUE(win->cOverlay->Visible());
  EXPECT_TRUE(win->bPaused);
  EXPECT_EQ(win->cOverlayTitle->Text(), "Settings");
  const Rect at = Of(win->cOverlay);
  // A second page only changes the title and the page.
  win->ShowNewGame();
  EXPECT_EQ(win->cOverlayTitle->Text(), "New Game Setup");
  EXPECT_EQ(Of(win->cOverlay), at);
  EXPECT_EQ(win->overlayPage->Value(), winGame::PageNewGameSetup);
  Click(win->btnCancelOverlay, 8, 8);
  EXPECT_FALSE(win->cOverlay->Visible());
  EXPECT_EQ(win->cOverlay->Left(), -342);
  EXPECT_TRUE(win->bPaused);  // hiding never resumes
}

}  // namespace
