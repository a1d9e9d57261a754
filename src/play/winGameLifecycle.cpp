// The window's life: opening, the start-up steps, the close request and the
// close, activation, minimising and resizing.

#include <optional>

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "controls/cButtonBlack.h"
#include "framework/Application.h"
#include "framework/Canvas.h"
#include "platform/modOSXLion.h"
#include "storage/MyWindowManager.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

namespace {

// How long the window system must have shown a state for a quit to keep it
// over a change it has not made.
constexpr int kShownForMs = 1000;

}  // namespace

void winGame::BindLifecycleEvents() {
  CancelClose.Bind([this](bool appQuitting) { return Event_CancelClose(appQuitting); });
  CloseEvent.Bind([this] { Event_Close(); });
  Activate.Bind([this] { Event_Activate(); });
  Deactivate.Bind([this] { Event_Deactivate(); });
  Minimized.Bind([this] { Event_Minimize(); });
  EnableMenuItems.Bind([this] { Event_EnableMenuItems(); });
  FullScreenChanged.Bind([this] { modOSXLion::WindowSystemChangedFullScreen(this); });
  AddMenuHandlers();
}

void winGame::Event_Open() {
  if (modOSXLion::IsLion()) {
    modOSXLion::SetCollectionBehavior(this, modOSXLion::kCollectionFullScreenPrimary);
    fullScreenTarget_.Set(this);
    modOSXLion::NSWindowDelegate_AddObserver(this, &winGame::NSWindowDelegateEvent);
  }
  // A fresh game gives the board something to draw; nobody plays it.
  NewGame(false);
  const bool restored = StateLoad();
  if (restored) btnPause->SetEnabled(true);
  GameClock->SetMode(Timer::kModeOff);
  // Nobody plays the start-up game: a turn is prepared once play starts.
  tmrPrepareTurn->SetMode(Timer::kModeOff);
  if (!restored) {
    bStartupOverlay = true;
    btnPause->SetEnabled(false);
  }
  MyWindowManager::GetBounds(this, BoundsKey);
  AlignControls();
  GameView->ReDrawBoard();
  tmrStartUpTimer->SetMode(Timer::kModeSingle);
}

void winGame::tmrStartUpTimer_Action() {
  if (PreferenceVariables::Fullscreen) {
    if (modOSXLion::IsLion()) {
      modOSXLion::ToggleFullScreen(this);
    } else {
      SetFullscreen(true);
    }
  }
  // What full screen draws is made ahead while the window shows: the first
  // entry would otherwise make it all between the window system's frame
  // and the game's, seconds on a busy machine.
  if (!FullScreen() && FullScreenAvailable()) tmrPrepareFullScreen->SetMode(Timer::kModeSingle);
  if (PreferenceVariables::bShowRulesAtStartup) ShowInfo();
  if (PreferenceVariables::bSoundEffects) EventManager::LoadSounds();
}

bool winGame::Event_CancelClose(bool) {
  // From here on the full-screen notifications of the leaving below are not
  // the player's: the setting keeps what the next start should do.
  bClosing = true;
  GameView->SetVisible(false);
  if (modOSXLion::IsLion()) {
    // The setting is what the screen has shown for a second, whatever the
    // window made of the window system's reports, late on a busy machine.
    const std::optional<bool> shown = FullScreenShownFor(kShownForMs);
    if (LeavingFullScreen()) {
      // The player asked to leave before the window system was done: the
      // next start is windowed. The frame is not yet the windowed one; those
      // bounds were stored on the way in.
      PreferenceVariables::Fullscreen = false;
    } else {
      // On the way in, with nothing settled yet, the screen is about to be
      // the game's: the next start is in full screen, from the windowed
      // bounds stored on the way in.
      PreferenceVariables::Fullscreen = shown.value_or(FullScreen());
      if (!PreferenceVariables::Fullscreen && !FullScreen()) {
        MyWindowManager::StoreBounds(this, BoundsKey);
      }
    }
    // The windowed bounds were stored when full screen was entered.
    if (modOSXLion::IsFullScreen(this)) modOSXLion::ToggleFullScreen(this);
  } else if (!FullScreen()) {
    MyWindowManager::StoreBounds(this, BoundsKey);
  }
  return false;
}

void winGame::Event_Close() {
  bClosing = true;
  modOSXLion::NSWindowDelegate_RemoveObserver(this);
  fullScreenTarget_.Set(nullptr);
  if (GameView->Running() && btnPause->Enabled()) {
    FinishPendingMoves();
    // The blink's last rows may have been the end of the game.
    if (GameView->Running() && btnPause->Enabled()) {
      // The time played up to the close is part of the game.
      StopGameTime();
      StateSave();
    }
  }
  // Quitting closes this window first, so the game is in the settings
  // before the application writes them.
  if (Application* app = Application::Instance()) app->Quit();
}

void winGame::FinishPendingMoves() {
  // Each step may start the next: a finished blink scores its rows and
  // starts a turn. The bound only guards against a step that never ends.
  for (int step = 0; step < 1000; ++step) {
    if (GameView->IsAnimating()) {
      GameView->FinishAnimation();
    } else if (tmrAnimateDrop->Mode() != Timer::kModeOff) {
      tmrAnimateDrop_Action();
    } else if (tmrAnimateRotate->Mode() != Timer::kModeOff) {
      FinishBoardTurn();
    } else {
      return;
    }
  }
}

void winGame::Event_Activate() {
  SetFocus();
  // In either full screen the frame is the screen's: nothing to bring back.
  if (!FullScreen()) MyWindowManager::CheckWindowBounds(this);
}

void winGame::Event_Deactivate() {
  PauseGame();
  // The background is drawn again for the inactive window.
  Refresh();
}

void winGame::Event_Minimize() {
  DoMinimize();
}

void winGame::DoMinimize() {
  // The event loop runs below, and may bring the minimise here again.
  if (bMinimizing || bClosing) return;
  bMinimizing = true;
  if (GameClock->Mode() != Timer::kModeOff) {
    PauseGame();
    // The paused screen is what the minimised window shows.
    UpdateNow();
    Application::DoEvents();
  }
  bMinimizing = false;
  // A close handled during the pass above leaves nothing to minimise.
  if (!bClosing) Minimize();
}

void winGame::Event_Resized() {
  AlignControls();
}

void winGame::Event_Resizing() {
  AlignControls();
}
