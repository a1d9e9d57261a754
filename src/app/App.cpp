#include "app/App.h"

#include <string>

#include "app/MenuBar1.h"
#include "app/SoftwareUpdateManager.h"
#include "framework/AppInfo.h"
#include "framework/EncodeURLComponent.h"
#include "framework/MenuBar.h"
#include "framework/ShowURL.h"
#include "platform/modOSXLion.h"
#include "storage/EasyPreferenceManager.h"
#include "storage/Homepage.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

namespace {

// Auto-hidden dock, menu bar and toolbar in full screen.
constexpr auto kPresentationOptions = static_cast<modOSXLion::NSApplicationPresentation>(
    modOSXLion::kPresentationAutoHideDock | modOSXLion::kPresentationAutoHideMenuBar |
    modOSXLion::kPresentationFullScreen | modOSXLion::kPresentationAutoHideToolbar);

// The desktop's own full-screen key.
constexpr const char* kFullScreenShortcut = "F11";

}  // namespace

App::App(int& argc, char** argv) : Application(argc, argv) {
  Bind();
  // One run per home: its lock lies beside the preferences file.
  const FolderItem prefs = EasyPreferenceManager::GetPrefFile(true);
  if (prefs.IsValid()) StartOnce(prefs.Parent(), prefs.Name());
}

App::App() {
  Bind();
}

App::~App() {
  // A running request or the start-up timer goes before the toolkit does.
  SoftwareUpdateManager::sock.reset();
  SoftwareUpdateManager::tmr.reset();
}

void App::Bind() {
  SetMenuBar(std::make_unique<MenuBar1>());
  Open.Bind([this] { Event_Open(); });
  Deactivate.Bind([this] { Event_Deactivate(); });
  Close.Bind([this] { Event_Close(); });
  AddMenuHandler("HelpFeedback", [this] { return _HelpFeedback_Action(); });
  AddMenuHandler("HelpShareFacebook", [this] { return _HelpShareFacebook_Action(); });
  AddMenuHandler("HelpWebsite", [this] { return _HelpWebsite_Action(); });
  AddMenuHandler("HelpCheckforUpdates", [this] { return _HelpCheckforUpdates_Action(); });
}

Window* App::MainWindow() const {
  return window_.get();
}

std::unique_ptr<winGame> App::MakeGameWindow() {
  return std::make_unique<winGame>();
}

void App::Event_Open() {
  if (modOSXLion::IsLion()) {
    modOSXLion::SetPresentationOptions(this, kPresentationOptions);
    if (MenuItem* item = MenuBar() ? MenuBar()->Find("FileFullscreen") : nullptr) {
      item->SetKeyboardShortcut(kFullScreenShortcut);
    }
  }
  EasyPreferenceManager::PreferencesRead();
  // Made only now, so its opening sees the stored settings.
  window_ = MakeGameWindow();
  window_->Show();
  if (PreferenceVariables::bSoftwareUpdateCheckOnStartup) SoftwareUpdateManager::TimedCheck();
}

void App::Event_Deactivate() {
  if (window_) window_->PauseGame();
}

void App::Event_Close() {
  EasyPreferenceManager::PreferencesWrite();
}

bool App::_HelpFeedback_Action() {
  ShowURL(AppInfo::kFeedbackURL);
  return true;
}

bool App::_HelpShareFacebook_Action() {
  ShareOnFacebook();
  return true;
}

bool App::_HelpWebsite_Action() {
  // A stored homepage that is no web address falls back to the built-in one.
  ShowURL(Globals::GetHomepage());
  return true;
}

bool App::_HelpCheckforUpdates_Action() {
  SoftwareUpdateManager::CheckNow(true);
  return true;
}

void App::ShareOnFacebook() {
  ShowURL(std::string(AppInfo::kShareURL) + EncodeURLComponent(AppInfo::kProductPageURL));
}
