#include "storage/EasyPreferenceManager.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>
#include <variant>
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

// A stored setting's variable and the value a file without its item gives.
template <class T>
struct Stored {
  T* variable;
  T defaultValue;
};

// A whole-number setting; what a file holds is kept within its range.
struct Number {
  int32_t* variable;
  int32_t defaultValue;
  int32_t least;
  int32_t most;
};

struct Setting {
  std::string_view key;
  std::variant<Stored<std::string>, Stored<bool>, Number, Stored<double>> stored;
};

Setting Text(std::string_view key, std::string& variable, const char* defaultValue) {
  return {key, Stored<std::string>{&variable, defaultValue}};
}
Setting Flag(std::string_view key, bool& variable, bool defaultValue) {
  return {key, Stored<bool>{&variable, defaultValue}};
}
Setting Whole(std::string_view key, int32_t& variable, int32_t defaultValue,
              int32_t least = std::numeric_limits<int32_t>::min(),
              int32_t most = std::numeric_limits<int32_t>::max()) {
  return {key, Number{&variable, defaultValue, least, most}};
}
Setting Real(std::string_view key, double& variable, double defaultValue) {
  return {key, Stored<double>{&variable, defaultValue}};
}

// Every stored setting, in file order. The writer, the reader and the
// read's item filter all go by this one list.
const Setting kSettings[] = {
    Text("UserName", PV::sUserName, "Anonymous"),
    Flag("ShowGhost", PV::bShowGhost, true),
    Flag("ShowRulesAtStartup", PV::bShowRulesAtStartup, true),
    Flag("PlayMusic", PV::bPlayMusic, true),
    Flag("SoundEffects", PV::bSoundEffects, true),
    Flag("SoundEffectsSpatial", PV::bSoundEffectsSpatial, true),
    // Percent, as the slider and the sound take them.
    Whole("FXvol", PV::iEffectsVolume, 50, 0, 100),
    Whole("MusicVol", PV::iMusicVolume, 50, 0, 100),
    Whole("iTunesPlayingMode", PV::iTunesPlayingMode, 0),
    Flag("WarnTunesPause", PV::bWarnTunesPause, false),
    Whole("BoardSize", PV::iBoardSize, 1),
    Whole("HighscoreInfoSet", PV::iHighscoreInfoSet, 0),
    Whole("LevelStart", PV::iLevelStart, 1),
    Whole("MaximumLevelReached", PV::iMaximumLevelReached, 2),
    Text("GameState", PV::GameState, "[defaultEmpty]"),
    Whole("RunCount", PV::RunCount, 0),
    Flag("ShownReviewDialog", PV::ShownReviewDialog, false),
    Flag("SoftwareUpdateCheckOnStartup", PV::bSoftwareUpdateCheckOnStartup, true),
    Text("SoftwareUpdateCheckLastVersion", PV::sSoftwareUpdateCheckLastVersion, ""),
    Text("SoftwareUpdateCheckURL", PV::sSoftwareUpdateCheckURL, ""),
    Text("SoftwareUpdateHomepageURL", PV::sSoftwareUpdateHomepageURL, ""),
    Real("LastUpdateCheck", PV::dLastUpdateCheck, 0.0),
    Whole("KeyDropDown", PV::iKeyDropDown, PV::kDefaultKeyDropDown),
    Whole("KeyMoveLeft", PV::iKeyMoveLeft, PV::kDefaultKeyMoveLeft),
    Whole("KeyMoveRight", PV::iKeyMoveRight, PV::kDefaultKeyMoveRight),
    Whole("KeyRotateLeft", PV::iKeyRotateLeft, PV::kDefaultKeyRotateLeft),
    Whole("KeyRotateRight", PV::iKeyRotateRight, PV::kDefaultKeyRotateRight),
    Whole("KeyStepDown", PV::iKeyStepDown, PV::kDefaultKeyStepDown),
    Flag("Fullscreen", PV::Fullscreen, false),
};

// The two items after the settings.
constexpr std::string_view kWindowListKey = "windowList";
constexpr std::string_view kHighscoreListKey = "HighscoreList";

bool IsReadKey(std::string_view key) {
  return key == kWindowListKey || key == kHighscoreListKey ||
         std::any_of(std::begin(kSettings), std::end(kSettings),
                     [key](const Setting& setting) { return setting.key == key; });
}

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

template <class T>
void Save(const std::string& key, const Stored<T>& stored) {
  EasyPreferenceManager::SaveItem(*stored.variable, key);
}
void Save(const std::string& key, const Number& number) {
  EasyPreferenceManager::SaveItem(*number.variable, key);
}

template <class T>
void Load(const std::string& key, const Stored<T>& stored) {
  EasyPreferenceManager::LoadItem(*stored.variable, key, stored.defaultValue);
}
void Load(const std::string& key, const Number& number) {
  EasyPreferenceManager::LoadItem(*number.variable, key, number.defaultValue);
  *number.variable = std::clamp(*number.variable, number.least, number.most);
}

void WriteSettings() {
  for (const Setting& setting : kSettings) {
    std::visit([&](const auto& stored) { Save(std::string(setting.key), stored); }, setting.stored);
  }
}

void ReadSettings() {
  for (const Setting& setting : kSettings) {
    std::visit([&](const auto& stored) { Load(std::string(setting.key), stored); }, setting.stored);
  }
  // Counts this launch, file or not.
  if (PV::RunCount < std::numeric_limits<int32_t>::max()) ++PV::RunCount;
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
  SaveItem(MyWindowManager::WindowBoundsString(), std::string(kWindowListKey));
  SaveItem(HighscoreManager::StoreScores(), std::string(kHighscoreListKey));
  std::string bytes = TheList->GetData();
  TheList.reset();
  if (!BinaryStream::WriteAtomically(file, bytes)) MsgBox(kSaveError);
}

void EasyPreferenceManager::PreferencesRead() {
  KeyList::ReadScope oneMessage;
  TheList = std::make_unique<KeyList>();
  // Only the items a read looks up, and only the first of each, as a lookup
  // finds the first: a file of any other items holds no memory.
  TheList->KeepItem = [kept = std::vector<std::string>()](std::string_view key) mutable {
    if (!IsReadKey(key) || std::find(kept.begin(), kept.end(), key) != kept.end()) {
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
  ItemGetter(std::string(kWindowListKey), windowList);
  ItemGetter(std::string(kHighscoreListKey), highscoreList);
  MyWindowManager::WindowBoundsFromString(windowList);
  if (!HighscoreManager::LoadScores(std::move(highscoreList))) damaged = true;
  // Any file whose first bytes happen to look like a tag reads as the text
  // form; without one item of ours it is no preferences file at all.
  if (textForm && gItemsFound == 0) damaged = true;
  if (damaged && written.IsValid() && file.Path() == written.Path()) gUnreadableFile = file;
  TheList.reset();
}
