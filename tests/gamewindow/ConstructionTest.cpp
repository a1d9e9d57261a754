// The window as it is made, before and after it opens: what shows, what
// waits, and which control lies in front.

#include "controls/SelectAllEditField.h"
#include "controls/cKeyDisplay.h"
#include "gamewindow/GameWindowTestSupport.h"

namespace {

TEST(Construction, AFreshWindowShowsTheBoardTheScoreBoardAndTheToolbarAndWaits) {
  GameWindowTest::DefaultSettings();
  winGame w;
  EXPECT_EQ(w.Title(), "Fenwix");
  EXPECT_EQ(w.Width(), 463);
  EXPECT_EQ(w.Height(), 336);
  EXPECT_EQ(w.MinWidth(), 463);
  EXPECT_EQ(w.MinHeight(), 336);
  for (Control* shown :
       std::initializer_list<Control*>{w.GameView, w.cScoreBoard, w.btnNewGame, w.btnPause,
                                       w.btnHighscoresSmall, w.btnSettings, w.btnInfo}) {
    EXPECT_TRUE(shown->Visible()) << shown->Name;
  }
  for (Control* hidden :
       std::initializer_list<Control*>{w.cNewLevel, w.btnCancelOverlay, w.cOverlay, w.cOverlayTitle,
                                       w.cGrowHandle, w.editAddScore, w.cCurrentScore}) {
    EXPECT_FALSE(hidden->Visible()) << hidden->Name;
  }
  EXPECT_FALSE(w.btnPause->Enabled());
  EXPECT_TRUE(w.btnNewGame->Enabled());
  for (Timer* t : {w.GameClock.get(), w.tmrAutoHideCursor.get(), w.tmrFullscreenToggleMenubar.get(),
                   w.tmrNewGame.get(), w.tmrNewLevelTimeout.get(), w.tmrStartUpTimer.get(),
                   w.tmrWindowResize.get(), w.tmrAnimateRotate.get(), w.tmrAnimateDrop.get(),
                   w.tmrHighscoreAfterClear.get()}) {
    EXPECT_EQ(t->Mode(), Timer::kModeOff);
  }
  // Nothing runs by itself: no game, no turn, no page.
  Clock::Advance(10000);
  EXPECT_FALSE(w.GameView->Running());
  EXPECT_FALSE(w.bAnimatingBoard());
  EXPECT_FALSE(w.cOverlay->Visible());
  EXPECT_TRUE(w.iKeyWasDownKey.empty());
  EXPECT_TRUE(w.iKeyWasDownTicks.empty());
}

TEST(Construction, PageControlsStandByTheirSetIndexAndLimits) {
  GameWindowTest::DefaultSettings();
  winGame w;
  // clang-format off
  const struct { int index; int x, width; } keys[] = {
      {0, 21, 30}, {3, 55, 30}, {1, 112, 30}, {2, 146, 30}, {5, 200, 30}, {4, 259, 60},
  };
  // clang-format on
  for (const auto& k : keys) {
    cKeyDisplay* display = w.cKeyInput[static_cast<size_t>(k.index)];
    ASSERT_TRUE(display) << k.index;
    EXPECT_EQ(display->Index, k.index);
    EXPECT_EQ(display->Left() - w.cOverlay->Left(), k.x) << k.index;
    EXPECT_EQ(display->Width(), k.width) << k.index;
  }
  EXPECT_EQ(w.editAddScore->LimitText(), 15);
}

using Stacking = GameWindowTest;

// The control that a click at a window point reaches.
Control* Under(winGame& w, QPoint p, std::initializer_list<Control*> candidates) {
  QWidget* hit = w.Widget()->childAt(p);
  for (Control* c : candidates) {
    if (hit && (hit == c->Widget() || c->Widget()->isAncestorOf(hit))) return c;
  }
  return nullptr;
}

TEST_F(Stacking, TheOverlayLiesInFrontOfTheBoardAndShowsOnePageAtATime) {
  StartGame();
  win->ShowSettings();
  ASSERT_TRUE(win->cOverlay->Visible());
  // A point on the frame that also lies on the board goes to the frame.
  const QPoint onBoth(win->cOverlay->Left() + 5, win->cOverlay->Top() + 150);
  ASSERT_TRUE(QRect(win->GameView->Left(), win->GameView->Top(), win->GameView->Width(),
                    win->GameView->Height())
                  .contains(onBoth));
  EXPECT_EQ(Under(*win, onBoth, {win->cOverlay, win->GameView}), win->cOverlay);
  // The page's OK button over the board is reached too.
  const QPoint onOK(win->btnOK->Left() + 5, win->btnOK->Top() + 5);
  EXPECT_EQ(Under(*win, onOK, {win->btnOK, win->GameView}), win->btnOK);

  // clang-format off
  const struct { int32_t page; cButtonBlack* winGame::*button; } pages[] = {
      {winGame::PageSettings, &winGame::btnOK},
      {winGame::PageAbout, &winGame::btnOK1},
      {winGame::PageHighscores, &winGame::btnOK2},
      {winGame::PageNewGameSetup, &winGame::btnStartNewGame},
  };
  // clang-format on
  for (const auto& shown : pages) {
    win->overlayPage->SetValue(shown.page);
    for (const auto& page : pages) {
      EXPECT_EQ(((*win).*(page.button))->Widget()->isVisible(), page.page == shown.page)
          << shown.page << " " << page.page;
    }
  }
  // Once hidden, the board is under the point again.
  win->HideOverlay();
  EXPECT_EQ(Under(*win, onBoth, {win->cOverlay, win->GameView}), win->GameView);
}

}  // namespace
