// The interrupted game: kept in the settings when the window closes and
// offered again, paused, when it opens.

#include <string>

#include "board/GameCanvas.h"
#include "framework/AppInfo.h"
#include "framework/BinaryStream.h"
#include "framework/FolderItem.h"
#include "storage/EasyPreferenceManager.h"
#include "storage/PreferenceVariables.h"
#include "window/winGame.h"

namespace {

// The setting's value until a game is saved or taken out.
constexpr const char* kDefaultEmpty = "[defaultEmpty]";

FolderItem LegacyStateFile() {
  FolderItem folder = SpecialFolder::Preferences();
  if (!folder.IsValid()) return FolderItem();
  return folder.Child(std::string(AppInfo::kBundleIdentifier) + ".gamestate");
}

}  // namespace

void winGame::StateSave() {
  PreferenceVariables::GameState = GameView->SaveState();
}

bool winGame::StateLoad() {
  std::string record = PreferenceVariables::GameState;
  if (record == kDefaultEmpty) {
    record.clear();
    FolderItem file = LegacyStateFile();
    if (!file.IsValid() || !file.Exists()) return false;
    if (std::optional<std::string> bytes =
            BinaryStream::ReadAll(file, EasyPreferenceManager::kMaxFileBytes)) {
      record = std::move(*bytes);
      file.Delete();
    }
  }
  bool restored = !record.empty() && GameView->LoadState(record);
  // Offered once: a refused record is not offered again.
  PreferenceVariables::GameState = "";
  if (restored) {
    // The board comes back at level 1's speed; the game runs at its own.
    GameClock->SetPeriod(ClockPeriodForLevel(GameView->Level));
  }
  PauseGame();
  return restored;
}
