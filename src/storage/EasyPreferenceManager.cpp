#include "storage/EasyPreferenceManager.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>
#include <vector>

#include "framework/AppInfo.h"
#include "framework/BinaryStream.h"
#include "framework/Dialogs.h"
#include "framework/Numbers.h"
#include "framework/StateReset.h"
#include "storage/HighscoreManager.h"
#include "storage/KeyList.h"
#include "storage/MyWindowManager.h"
#include "storage/PreferenceVariables.h"

namespace EasyPreferenceManager {
std::unique_ptr<KeyList> TheList;
}

namespace {

namespace PV = PreferenceVariables;

constexpr const char* kSaveError = "Error saving preferences.";
constexpr const char* kReadError =
    "Error reading Preferences file, default preference values will be used.";
constexpr const char* kUnreadableSuffix = ".unreadable";
// Names tried before giving up on keeping one more copy.
constexpr int kMaxUnreadableCopies = 1000;

// The items a read looks up. Only the first of each is kept, as a lookup
// finds the first, so a file of any other items holds no memory.
constexpr std::string_view kReadKeys[] = {
    "UserName",
    "ShowGhost",
    "ShowRulesAtStartup",
    "PlayMusic",
    "SoundEffects",
    "SoundEffectsSpatial",
    "FXvol",
    "MusicVol",
    "iTunesPlayingMode",
    "WarnTunesPause",
    "BoardSize",
    "HighscoreInfoSet",
    "LevelStart",
    "MaximumLevelReached",
    "GameState",
    "RunCount",
    "ShownReviewDialog",
    "SoftwareUpdateCheckOnStartup",
    "SoftwareUpdateCheckLastVersion",
    "SoftwareUpdateCheckURL",
    "SoftwareUpdateHomepageURL",
    "LastUpdateCheck",
    "KeyDropDown",
    "KeyMoveLeft",
    "KeyMoveRight",
    "KeyRotateLeft",
    "KeyRotateRight",
    "KeyStepDown",
    "Fullscreen",
    "windowList",
    "HighscoreList",
};

// The file at the written place that the last read could not read or
// decode; it is moved aside before a write would replace it.
FolderItem gUnreadableFile;
// Items the reader has found since the read began.
int gItemsFound = 0;

[[maybe_unused]] const bool kReset = StateReset::Register([] {
  EasyPreferenceManager::TheList.reset();
  gUnreadableFile = FolderItem();
});

std::string ThreeDigits(int value) {
  std::string digits = std::to_string(value);
  return std::string(3 - std::min<size_t>(3, digits.size()), '0') + digits;
}

void WriteSettings() {
  using EasyPreferenceManager::SaveItem;
  SaveItem(PV::sUserName, "UserName");
  SaveItem(PV::bShowGhost, "ShowGhost");
  SaveItem(PV::bShowRulesAtStartup, "ShowRulesAtStartup");
  SaveItem(PV::bPlayMusic, "PlayMusic");
  SaveItem(PV::bSoundEffects, "SoundEffects");
  SaveItem(PV::bSoundEffectsSpatial, "SoundEffectsSpatial");
  SaveItem(PV::iEffectsVolume, "FXvol");
  SaveItem(PV::iMusicVolume, "MusicVol");
  SaveItem(PV::iTunesPlayingMode, "iTunesPlayingMode");
  SaveItem(PV::bWarnTunesPause, "WarnTunesPause");
  SaveItem(PV::iBoardSize, "BoardSize");
  SaveItem(PV::iHighscoreInfoSet, "HighscoreInfoSet");
  SaveItem(PV::iLevelStart, "LevelStart");
  SaveItem(PV::iMaximumLevelReached, "MaximumLevelReached");
  SaveItem(PV::GameState, "GameState");
  SaveItem(PV::RunCount, "RunCount");
  SaveItem(PV::ShownReviewDialog, "ShownReviewDialog");
  SaveItem(PV::bSoftwareUpdateCheckOnStartup, "SoftwareUpdateCheckOnStartup");
  SaveItem(PV::sSoftwareUpdateCheckLastVersion, "SoftwareUpdateCheckLastVersion");
  SaveItem(PV::sSoftwareUpdateCheckURL, "SoftwareUpdateCheckURL");
  SaveItem(PV::sSoftwareUpdateHomepageURL, "SoftwareUpdateHomepageURL");
  SaveItem(PV::dLastUpdateCheck, "LastUpdateCheck");
  SaveItem(PV::iKeyDropDown, "KeyDropDown");
  SaveItem(PV::iKeyMoveLeft, "KeyMoveLeft");
  SaveItem(PV::iKeyMoveRight, "KeyMoveRight");
  SaveItem(PV::iKeyRotateLeft, "KeyRotateLeft");
  SaveItem(PV::iKeyRotateRight, "KeyRotateRight");
  SaveItem(PV::iKeyStepDown, "KeyStepDown");
  SaveItem(PV::Fullscreen, "Fullscreen");
}

void ReadSettings() {
  using EasyPreferenceManager::LoadItem;
  LoadItem(PV::sUserName, "UserName", "Anonymous");
  LoadItem(PV::bShowGhost, "ShowGhost", true);
  LoadItem(PV::bShowRulesAtStartup, "ShowRulesAtStartup", true);
  LoadItem(PV::bPlayMusic, "PlayMusic", true);
  LoadItem(PV::bSoundEffects, "SoundEffects", true);
  LoadItem(PV::bSoundEffectsSpatial, "SoundEffectsSpatial", true);
  LoadItem(PV::iEffectsVolume, "FXvol", 50);
  LoadItem(PV::iMusicVolume, "MusicVol", 50);
  LoadItem(PV::iTunesPlayingMode, "iTunesPlayingMode", 0);
  LoadItem(PV::bWarnTunesPause, "WarnTunesPause", false);
  LoadItem(PV::iBoardSize, "BoardSize", 1);
  LoadItem(PV::iHighscoreInfoSet, "HighscoreInfoSet", 0);
  LoadItem(PV::iLevelStart, "LevelStart", 1);
  LoadItem(PV::iMaximumLevelReached, "MaximumLevelReached", 2);
  LoadItem(PV::GameState, "GameState", "[defaultEmpty]");
  LoadItem(PV::RunCount, "RunCount", 0);
  // Counts this launch, file or not.
  if (PV::RunCount < std::numeric_limits<int32_t>::max()) ++PV::RunCount;
  LoadItem(PV::ShownReviewDialog, "ShownReviewDialog", false);
  LoadItem(PV::bSoftwareUpdateCheckOnStartup, "SoftwareUpdateCheckOnStartup", true);
  LoadItem(PV::sSoftwareUpdateCheckLastVersion, "SoftwareUpdateCheckLastVersion", "");
  LoadItem(PV::sSoftwareUpdateCheckURL, "SoftwareUpdateCheckURL", "");
  LoadItem(PV::sSoftwareUpdateHomepageURL, "SoftwareUpdateHomepageURL", "");
  LoadItem(PV::dLastUpdateCheck, "LastUpdateCheck", 0.0);
  LoadItem(PV::iKeyDropDown, "KeyDropDown", PV::kDefaultKeyDropDown);
  LoadItem(PV::iKeyMoveLeft, "KeyMoveLeft", PV::kDefaultKeyMoveLeft);
  LoadItem(PV::iKeyMoveRight, "KeyMoveRight", PV::kDefaultKeyMoveRight);
  LoadItem(PV::iKeyRotateLeft, "KeyRotateLeft", PV::kDefaultKeyRotateLeft);
  LoadItem(PV::iKeyRotateRight, "KeyRotateRight", PV::kDefaultKeyRotateRight);
  LoadItem(PV::iKeyStepDown, "KeyStepDown", PV::kDefaultKeyStepDown);
  LoadItem(PV::Fullscreen, "Fullscreen", false);
}

// Keeps a damaged file beside itself under the first free name, so that
// no earlier copy, nor anything else of the player's, is ever replaced.
bool MoveUnreadableAside(const FolderItem& file) {
  FolderItem folder = file.Parent();
  for (int n = 1; n <= kMaxUnreadableCopies; ++n) {
    std::string name = file.Name() + kUnreadableSuffix;
    if (n > 1) name.append("-").append(std::to_string(n));
    FolderItem aside = folder.Child(name);
    if (file.MoveToFreeName(aside)) return true;
    std::error_code ec;
    if (std::filesystem::symlink_status(aside.Path(), ec).type() ==
        std::filesystem::file_type::not_found) {
      return false;  // the name is free, yet the move failed
    }
  }
  return false;
}

}  // namespace

FolderItem EasyPreferenceManager::GetPrefFile(bool create) {
  FolderItem folder = SpecialFolder::ApplicationData().Child(AppInfo::kBundleIdentifier);
  // The data folder itself may be missing on a new account.
  if (folder.IsValid() && !folder.Exists() && create) folder.CreateFolders();
  if (!folder.IsValid() || !folder.IsFolder()) return FolderItem();
  return folder.Child(AppInfo::kBundleIdentifier);
}

void EasyPreferenceManager::SaveItem(const std::string& value, const std::string& key) {
  if (TheList) TheList->AddItem(key, value);
}

void EasyPreferenceManager::SaveItem(const char* value, const std::string& key) {
  SaveItem(std::string(value ? value : ""), key);
}

void EasyPreferenceManager::SaveItem(bool value, const std::string& key) {
  SaveItem(std::string(value ? "true" : "false"), key);
}

void EasyPreferenceManager::SaveItem(int32_t value, const std::string& key) {
  SaveItem(StrLong(value), key);
}

void EasyPreferenceManager::SaveItem(int64_t value, const std::string& key) {
  SaveItem(StrLong(static_cast<double>(value)), key);
}

void EasyPreferenceManager::SaveItem(double value, const std::string& key) {
  SaveItem(StrLong(value), key);
}

void EasyPreferenceManager::SaveItem(const Color& value, const std::string& key) {
  SaveItem(ThreeDigits(value.red) + ThreeDigits(value.green) + ThreeDigits(value.blue), key);
}

bool EasyPreferenceManager::ItemGetter(const std::string& key, std::string& value) {
  value.clear();
  bool found = TheList && TheList->GetItem(key, value);
  if (found) ++gItemsFound;
  return found;
}

void EasyPreferenceManager::WriteHeader() {
  SaveItem(AppInfo::kLongVersion, "App.LongVersion");
  SaveItem(12, "App.SourceVersion");
  SaveItem(__VERSION__, "Toolversion");
  SaveItem("Carbon Mach-O", "Environment");
  // Written as the framework writes Booleans; nothing reads them back.
  SaveItem("False", "DebugBuild");
  SaveItem("True", "kUsePragmas");
}

void EasyPreferenceManager::LoadItem(double& target, const std::string& key, double defaultValue) {
  std::string content;
  target = ItemGetter(key, content) ? Val(content) : defaultValue;
}

void EasyPreferenceManager::LoadItem(bool& target, const std::string& key, bool defaultValue) {
  std::string content;
  if (!ItemGetter(key, content)) {
    target = defaultValue;
    return;
  }
  char first = content.empty() ? '\0' : content[0];
  target = first == 't' || first == 'T' || first == 'b' || first == 'B' || first == '1';
}

void EasyPreferenceManager::LoadItem(std::string& target, const std::string& key,
                                     const std::string& defaultValue) {
  std::string content;
  target = ItemGetter(key, content) ? content : defaultValue;
}

void EasyPreferenceManager::LoadItem(int32_t& target, const std::string& key,
                                     int32_t defaultValue) {
  std::string content;
  target = ItemGetter(key, content) ? CLong(content) : defaultValue;
}

void EasyPreferenceManager::PreferencesWrite() {
  FolderItem file = GetPrefFile(true);
  if (!file.IsValid()) {
    MsgBox(kSaveError);
    return;
  }
  if (gUnreadableFile.IsValid()) {
    if (gUnreadableFile.Exists() && !MoveUnreadableAside(gUnreadableFile)) {
      // Better no new file than the loss of the one that may be mended.
      MsgBox(kSaveError);
      return;
    }
    gUnreadableFile = FolderItem();
  }
  TheList = std::make_unique<KeyList>();
  TheList->BinaryFormat = true;
  TheList->OptimizeBinaryLengthData = true;
  WriteHeader();
  WriteSettings();
  SaveItem(MyWindowManager::WindowBoundsString(), "windowList");
  SaveItem(HighscoreManager::StoreScores(), "HighscoreList");
  std::string bytes = TheList->GetData();
  TheList.reset();
  if (!BinaryStream::WriteAtomically(file, bytes)) MsgBox(kSaveError);
}

void EasyPreferenceManager::PreferencesRead() {
  KeyList::ReadScope oneMessage;
  TheList = std::make_unique<KeyList>();
  TheList->KeepItem = [kept = std::vector<std::string>()](std::string_view key) mutable {
    if (std::find(std::begin(kReadKeys), std::end(kReadKeys), key) == std::end(kReadKeys) ||
        std::find(kept.begin(), kept.end(), key) != kept.end()) {
      return false;
    }
    kept.emplace_back(key);
    return true;
  };
  gUnreadableFile = FolderItem();
  gItemsFound = 0;
  FolderItem written = GetPrefFile(false);
  FolderItem file = written;
  if (!file.IsValid() || !file.Exists()) {
    // The earlier place is read, never written.
    file = SpecialFolder::Preferences().Child(AppInfo::kBundleIdentifier);
  }
  bool damaged = false;
  bool textForm = false;
  if (file.Exists()) {
    std::optional<std::string> bytes = BinaryStream::ReadAll(file, kMaxFileBytes);
    if (!bytes) {
      MsgBox(kReadError);
      damaged = true;
    } else {
      TheList->AddData(std::move(*bytes));
      damaged = !TheList->AllInputParsed();
      textForm = !TheList->BinaryFormat;
    }
  }
  ReadSettings();
  std::string windowList, highscoreList;
  ItemGetter("windowList", windowList);
  ItemGetter("HighscoreList", highscoreList);
  MyWindowManager::WindowBoundsFromString(windowList);
  if (!HighscoreManager::LoadScores(std::move(highscoreList))) damaged = true;
  // Any file whose first bytes happen to look like a tag reads as the text
  // form; without one item of ours it is no preferences file at all.
  if (textForm && gItemsFound == 0) damaged = true;
  if (damaged && written.IsValid() && file.Path() == written.Path()) gUnreadableFile = file;
  TheList.reset();
}
