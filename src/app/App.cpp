#include "app/App.h"

#include "app/MenuBar1.h"
#include "app/SoftwareUpdateManager.h"
#include "framework/ShowURL.h"
#include "storage/EasyPreferenceManager.h"
#include "storage/Homepage.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

App::App(int& argc, char** argv) : Application(argc, argv) {
  SetMenuBar(std::make_unique<MenuBar1>());
  Open.Bind([this] { Event_Open(); });
  AddMenuHandler("HelpWebsite", [] {
    ShowURL(Globals::GetHomepage());
    return true;
  });
  // The update check lives above the game window, so its menu item is
  // answered here, after the window's own handlers.
  AddMenuHandler("HelpCheckforUpdates", [] {
    SoftwareUpdateManager::CheckNow(true);
    return true;
  });
}

App::~App() {
  // A running request or the start-up timer goes before the toolkit does.
  SoftwareUpdateManager::sock.reset();
  SoftwareUpdateManager::tmr.reset();
}

void App::Event_Open() {
  // The settings, the start-up check's among them, are the stored ones
  // from here on.
  EasyPreferenceManager::PreferencesRead();
  window_ = std::make_unique<winGame>();
  window_->Show();
  if (PreferenceVariables::bSoftwareUpdateCheckOnStartup) SoftwareUpdateManager::TimedCheck();
}
