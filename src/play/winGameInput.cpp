// Keys, clicks, the wheel and the mouse cursor during play, with the
// key-time table behind the drop guard and the lock delay.

#include <cmath>
#include <cstdlib>

#include "board/GameCanvas.h"
#include "controls/cButtonBlack.h"
#include "framework/Canvas.h"
#include "framework/Clock.h"
#include "framework/Dialogs.h"
#include "framework/Keyboard.h"
#include "framework/Keys.h"
#include "framework/PagePanel.h"
#include "platform/CarbonWindowAttributes.h"
#include "platform/modOSXLion.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

namespace {

// A hard drop needs more than this many ticks since the drop key's last
// press; a landed piece stays movable this long after a sideways move.
constexpr int32_t kDropGuardTicks = 15;
constexpr int32_t kLockDelayTicks = 22;

bool IsKey(const std::string& key, char lower) {
  return key.size() == 1 && (key[0] == lower || key[0] == lower - 'a' + 'A');
}

// A play key set to 0 is no key at all.
bool IsSetTo(int32_t code, int32_t setting) {
  return setting != 0 && code == setting;
}

}  // namespace

bool winGame::Event_HoldsKeyboard() {
  // While a game runs the keyboard is the game's, whatever control has the
  // focus, and a lone Alt hands it to no menu bar. The pages, the paused
  // screen and the start screen keep the focus keys and the menu bar's.
  return IsGameRunning() && !cOverlay->Visible();
}

bool winGame::Event_KeyPreview(const std::string& key) {
  // The keys of play go to the game, and Tab moves no focus onto a button
  // that the next key of play would press.
  if (!Event_HoldsKeyboard()) return false;
  const int32_t code = KeyCode(key);
  auto is = [code](int32_t setting) { return IsSetTo(code, setting); };
  using namespace PreferenceVariables;
  const bool play = IsKey(key, 't') || is(iKeyMoveLeft) || is(iKeyMoveRight) || is(iKeyDropDown) ||
                    is(iKeyStepDown) || is(iKeyRotateRight) || is(iKeyRotateLeft) ||
                    is(iKeyEleminator);
  if (play) {
    Event_KeyDown(key);
    return true;
  }
  return code == 9;
}

bool winGame::Event_KeyDown(const std::string& key) {
  if (bAnimatingBoard()) return false;

  if (cOverlay->Visible()) {
    if (key == "\x03" || key == "\r") {
      cButtonBlack* button = nullptr;
      switch (overlayPage->Value()) {
        case PageSettings:
          button = btnOK;
          break;
        case PageAbout:
          button = btnOK1;
          break;
        case PageHighscores:
          button = btnOK2;
          break;
        case PageNewGameSetup:
          button = btnStartNewGame;
          break;
        default:
          break;
      }
      if (button) button->Push();
    } else if ((key == "." && Keyboard::AsyncCommandKey()) || key == "\x1B") {
      HideOverlay();
    }
    return true;
  }

  if (GameView->IsAnimating()) return false;

  if (IsKey(key, 't')) {
    ToggleRotate();
    return true;
  }

  if (!GameView->Running()) return false;

  if (GameClock->Mode() == Timer::kModeOff) {
    if (btnPause->Enabled()) {
      ResumeGame();
    } else {
      ShowNewGame();
    }
    return true;
  }

  const int32_t code = KeyCode(key);
  auto is = [code](int32_t setting) { return IsSetTo(code, setting); };
  using namespace PreferenceVariables;
  if (is(iKeyMoveLeft)) {
    if (!GameView->MoveLeft()) return true;
  } else if (is(iKeyMoveRight)) {
    if (!GameView->MoveRight()) return true;
  } else if (is(iKeyDropDown)) {
    if (Ticks() - KeyWasDownTick(iKeyDropDown) > kDropGuardTicks) DoDrop(true);
  } else if (is(iKeyStepDown)) {
    DoDrop(false);
  } else if (is(iKeyRotateRight)) {
    // Crossed on purpose, not a slip: stored keys keep their meaning, and the
    // default up arrow (the left-turn setting) turns the piece clockwise.
    GameView->RotateLeft();
  } else if (is(iKeyRotateLeft)) {
    GameView->RotateRight();
  } else if (is(iKeyEleminator)) {
    // Nothing assigns this key and a key set to 0 is none, so no press gets
    // here: the one-cell piece stays the board's, as its key table lists it.
    GameView->DoNextPieceIsEleminator();
    GameView->DrawScoreBoard(&cScoreBoard->Graphics(), false);
  } else {
    return false;
  }
  KeyWasDown(code);
  return true;
}

void winGame::KeyWasDown(int32_t code) {
  for (size_t i = 0; i < iKeyWasDownKey.size(); ++i) {
    if (iKeyWasDownKey[i] == code) {
      iKeyWasDownTicks[i] = Ticks();
      return;
    }
  }
  iKeyWasDownKey.push_back(code);
  iKeyWasDownTicks.push_back(Ticks());
}

int32_t winGame::KeyWasDownTick(int32_t code) {
  for (size_t i = 0; i < iKeyWasDownKey.size(); ++i) {
    if (iKeyWasDownKey[i] == code) return iKeyWasDownTicks[i];
  }
  return 0;
}

bool winGame::GameView_ForbidFlattenPiece(GameCanvas&) {
  const int32_t now = Ticks();
  using PreferenceVariables::iKeyMoveLeft;
  using PreferenceVariables::iKeyMoveRight;
  // A move key set to 0 moves nothing, so it holds nothing either.
  if (iKeyMoveLeft != 0 && now - KeyWasDownTick(iKeyMoveLeft) < kLockDelayTicks) return true;
  return iKeyMoveRight != 0 && now - KeyWasDownTick(iKeyMoveRight) < kLockDelayTicks;
}

bool winGame::Event_MouseWheel(int32_t, int32_t, int32_t deltaX, int32_t deltaY) {
  if (GameView->IsAnimating() || !IsGameRunning()) return false;
  if (std::abs(static_cast<double>(deltaY)) < std::abs(static_cast<double>(deltaX))) {
    // Mirrored on purpose: the piece moves like scrolled content, so the wheel
    // to the right (positive deltaX) moves it left.
    if (deltaX > 0) {
      GameView->MoveLeft();
    } else if (deltaX < 0) {
      GameView->MoveRight();
    }
    return true;
  }
  if (deltaY > 0) {
    GameView->RotateRight();
    return true;
  }
  if (deltaY < 0) {
    GameView->RotateLeft();
    return true;
  }
  return false;
}

bool winGame::Event_MouseDown(int32_t, int32_t y) {
  if (bResizing()) return false;
  SetFocus();
  if (y > ToolbarStrip && bPaused && !cOverlay->Visible()) {
    if (btnPause->Enabled()) {
      btnPause->Push();
    } else {
      ShowNewGame();
    }
  } else {
    CarbonWindowAttributes::StartDrag(this);
  }
  return false;
}

bool winGame::GameView_MouseDown(GameCanvas&, int32_t, int32_t) {
  if (!btnPause->Enabled()) return false;
  Beep();
  btnPause->Push();
  return true;
}

void winGame::GameView_MouseMove(GameCanvas&, int32_t, int32_t) {}

void winGame::Event_MouseMove(int32_t, int32_t) {
  if (MouseCursor() != ::MouseCursor::None) {
    ShowCursorAgain();
    if (!bPaused) tmrAutoHideCursor->SetMode(Timer::kModeSingle);
  }
  // Only the window's own full-screen mode hides the menu bar away from the
  // edges; in the desktop's full screen it stays, and the board with it.
  if (!modOSXLion::IsLion() && FullScreen() &&
      tmrFullscreenToggleMenubar->Mode() != Timer::kModeSingle) {
    tmrFullscreenToggleMenubar->SetMode(Timer::kModeSingle);
  }
}

void winGame::tmrAutoHideCursor_Action() {
  if (!bPaused) HideCursor();
}

void winGame::ShowCursorAgain() {
  SetCursorHidden(false);
}

void winGame::HideCursor() {
  SetCursorHidden(true);
}
