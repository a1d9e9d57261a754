// The menu items the window answers: their enabling, captions and commands.

#include "board/GameCanvas.h"
#include "controls/cButtonBlack.h"
#include "framework/Canvas.h"
#include "framework/MenuBar.h"
#include "platform/modOSXLion.h"
#include "window/winGame.h"

// Returns null when the window has no menu bar or the bar has no item of that name, so every
// caller checks the pointer before using it.
MenuItem* winGame::FindMenuItem(const std::string& name) const {
  ::MenuBar* bar = MenuBar();
  return bar ? bar->Find(name) : nullptr;
}

void winGame::AddMenuHandlers() {
  AddMenuHandler("FilePause", [this] { return _FilePause_Action(); });
  AddMenuHandler("FileNewGame", [this] { return _FileNewGame_Action(); });
  AddMenuHandler("HelpAbout", [this] { return _HelpAbout_Action(); });
  AddMenuHandler("FileSettings", [this] { return _FileSettings_Action(); });
  AddMenuHandler("FileClose", [this] { return _FileClose_Action(); });
  AddMenuHandler("FileFullscreen", [this] { return _FileFullscreen_Action(); });
  // "HelpCheckforUpdates" is the application's: the update check lives
  // above the window.
}

// Items are only switched on here, by name; a name the bar lacks is skipped. "FileClose" is on
// only while the overlay shows, and "FilePause" only while the pause button is enabled.
void winGame::Event_EnableMenuItems() {
  auto enable = [this](const char* name) {
    if (MenuItem* item = FindMenuItem(name)) item->SetEnabled(true);
  };
  enable("FileNewGame");
  enable("FileSettings");
  enable("HelpAbout");
  if (cOverlay->Visible()) enable("FileClose");
  if (btnPause->Enabled()) {
    if (MenuItem* pause = FindMenuItem("FilePause")) {
      pause->SetEnabled(true);
      // The caption follows the game clock: running means "Pause", stopped means "Resume".
      // `_FilePause_Action` uses the same clock test, so the caption always names what choosing
      // the item does.
      pause->SetText(GameClock->Mode() != Timer::kModeOff ? "Pause" : "Resume");
    }
  }
  if (MenuItem* full = FindMenuItem("FileFullscreen")) {
    // Only on Lion does the caption track the window system's own full-screen state; elsewhere the
    // caption is left as it is.
    if (modOSXLion::IsLion()) {
      full->SetText(modOSXLion::IsFullScreen(this) ? "Exit Full Screen" : "Enter Full Screen");
    }
    // Without a window manager that does full screen, choosing it would do
    // nothing, either way.
    if (!FullScreenAvailable()) full->SetEnabled(false);
  }
}

bool winGame::_FileNewGame_Action() {
  ShowNewGame();
  return true;
}

bool winGame::_FilePause_Action() {
  if (GameClock->Mode() != Timer::kModeOff) {
    PauseGame();
  } else {
    ResumeGame();
  }
  return true;
}

bool winGame::_FileFullscreen_Action() {
  // Lion's full screen goes through the window system. Otherwise the window flips its own
  // full-screen flag.
  if (modOSXLion::IsLion()) {
    modOSXLion::ToggleFullScreen(this);
  } else {
    SetFullscreen(!FullScreen());
  }
  return true;
}

bool winGame::_FileSettings_Action() {
  ShowSettings();
  return true;
}

// Hides the overlay rather than closing the window.
bool winGame::_FileClose_Action() {
  HideOverlay();
  return true;
}

bool winGame::_HelpAbout_Action() {
  ShowInfo();
  return true;
}
