// Full screen: the desktop's own, followed through its notifications, and
// the window's own mode for systems without it.

#include <algorithm>

#include "board/GameCanvas.h"
#include "controls/cDoubleBufferCanvas.h"
#include "framework/Canvas.h"
#include "framework/Numbers.h"
#include "framework/Screen.h"
#include "platform/LocalNotificationCenter.h"
#include "platform/modOSXLion.h"
#include "storage/MyWindowManager.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

namespace {

// The open game window the notifications are for.
winGame* gFullScreenWindow = nullptr;

}  // namespace

void winGame::FullScreenTarget::Set(winGame* target) {
  if (target) {
    window = target;
    gFullScreenWindow = target;
  } else if (gFullScreenWindow == window) {
    gFullScreenWindow = nullptr;
  }
}

winGame::FullScreenTarget::~FullScreenTarget() {
  if (!window) return;
  if (gFullScreenWindow == window) gFullScreenWindow = nullptr;
  modOSXLion::NSWindowDelegate_RemoveObserver(window);
  // Also when the system version changed since: no registration may name
  // a window that is gone.
  for (const char* name : modOSXLion::kFullScreenNotifications) {
    LocalNotificationCenter::Get().RemoveObserver(nullptr, name, window);
  }
}

void winGame::SetFullscreen(bool on) {
  if (modOSXLion::IsLion()) return;
  Hide();
  if (on && !FullScreen()) MyWindowManager::StoreBounds(this, BoundsKey);
  PreferenceVariables::Fullscreen = on;
  const int32_t screen = MyWindowManager::GetScreenForWindow(this);
  SetFullScreen(on);
  SetMenuBarVisible(!(on && screen == 0));
  cGrowHandle->SetVisible(!on);
  Show();
}

void winGame::NSWindowDelegateEvent(LocalNotificationCenter*, const void*, const std::string& name,
                                    const void* object, const void*) {
  winGame* w = gFullScreenWindow;
  if (!w || object != static_cast<const Window*>(w)) return;
  // Leaving full screen on the way out keeps the setting for the next start.
  if (w->bClosing) return;
  if (name == modOSXLion::kWillEnterFullScreen) {
    // After a change the window manager made on its own the windowed
    // bounds are gone: the ones kept last stay.
    if (!w->FullScreen()) MyWindowManager::StoreBounds(w, BoundsKey);
  } else if (name == modOSXLion::kDidEnterFullScreen) {
    PreferenceVariables::Fullscreen = modOSXLion::IsFullScreen(w);
  } else if (name == modOSXLion::kDidExitFullScreen) {
    PreferenceVariables::Fullscreen = modOSXLion::IsFullScreen(w);
    // The edge rule may have hidden the menu bar in full screen.
    w->SetMenuBarVisible(true);
    if (MyWindowManager::FillsAScreen(w)) {
      // A window manager started since full screen was entered does not
      // know the windowed frame: it is asked for again.
      MyWindowManager::GetBounds(w, BoundsKey);
    } else {
      MyWindowManager::CheckWindowBounds(w);
    }
  }
}

void winGame::tmrFullscreenToggleMenubar_Action() {
  // A move just before full screen was left arms the timer: outside full
  // screen the menu bar always shows.
  if (!FullScreen()) {
    SetMenuBarVisible(true);
    return;
  }
  if (MyWindowManager::GetScreenForWindow(this) != 0) return;
  const int32_t x = MouseX();
  const int32_t y = MouseY();
  const bool wanted = x == 0 || x > Width() - 2 || y < 2 || y > Height() - 2;
  if (MenuBarVisible() != wanted) SetMenuBarVisible(wanted);
}

void winGame::tmrPrepareFullScreen_Action() {
  // Full screen entered first has made its own.
  if (FullScreen()) return;
  size_t budget = PrepareStepBudget();
  // What a turn needs comes first: both grow the backdrop, each to a size
  // of its own.
  if (tmrPrepareTurn->Mode() == Timer::kModeOff && PrepareFullScreen(budget)) return;
  // The rest a frame later: keys and the falling piece are served between.
  tmrPrepareFullScreen->SetPeriod(kPrepareStepMs);
  tmrPrepareFullScreen->SetMode(Timer::kModeSingle);
}

bool winGame::PrepareFullScreen(size_t& budget) {
  const int32_t index = std::max(MyWindowManager::GetScreenForWindow(this), 0);
  const ScreenInfo screen = Screen(index);
  // The menu bar stays, but where the window's own full screen hides it.
  const bool bar = modOSXLion::IsLion() || index != 0;
  const BoardLayout layout = LayoutFor(screen.Width, screen.Height - (bar ? MenuBarHeight() : 0));
  if (layout.canvasWidth <= 0 || layout.canvasHeight <= 0 || layout.board <= 0) return true;
  if (!GameView->ReserveBacking(layout.canvasWidth, layout.canvasHeight, budget)) return false;
  if (!cScoreBoard->ReserveBacking(layout.scoreSide, layout.scoreSide, budget)) return false;
  if (!cNewLevel->ReserveBacking(layout.scoreSide, layout.scoreSide / 2, budget)) return false;
  if (!GameView->PrepareSide(layout.board, budget)) return false;
  if (budget == 0) return false;
  // The paused screen's gradient over the board, in a piece of its own.
  const int32_t pixels = layout.board * std::max(1, ToInt32(GameView->BackingScale()));
  MakePauseBack(pixels, pixels);
  return true;
}
