#include "board/EventManager.h"

#include "framework/Numbers.h"
#include "framework/StateReset.h"
#include "storage/PreferenceVariables.h"

namespace EventManager {

std::vector<std::string> CodeLookup;
std::vector<std::shared_ptr<Sound>> EventSound;
std::vector<int32_t> EventVolume;
bool bSoundsLoaded = false;
std::vector<FolderItem> fSound;
std::vector<std::string> sSoundName;

namespace {

// The table is made again on the next cue.
[[maybe_unused]] const bool kReset = StateReset::Register([] {
  CodeLookup.clear();
  EventSound.clear();
  EventVolume.clear();
  bSoundsLoaded = false;
  fSound.clear();
  sSoundName.clear();
});

std::string BaseName(const std::string& name) {
  return name.substr(0, name.find('.'));
}

}  // namespace

void HandleEvent(const std::string& code, int32_t pan, int32_t volume) {
  if (!PreferenceVariables::bSoundEffects) return;
  LoadSounds();
  for (size_t i = 0; i < CodeLookup.size(); ++i) {
    if (CodeLookup[i] != code) continue;
    const std::shared_ptr<Sound>& sound = EventSound[i];
    if (!sound) return;
    sound->Stop();
    sound->SetPan(pan);
    if (volume == -1) volume = PreferenceVariables::iEffectsVolume;
    sound->SetVolume(ToInt32(EventVolume[i] * (static_cast<double>(volume) / 100)));
    sound->Play();
    return;
  }
}

void LoadSounds() {
  if (bSoundsLoaded) return;
  // Set first: a failed build is not tried again in this run.
  bSoundsLoaded = true;
  // Only the bundle's own folder: files in whatever folder the program was
  // started from are not ours to play.
  FolderItem folder = ResourcesFolder();
  if (!folder.IsValid() || !folder.Exists()) return;
  // The listing is sorted, so of two files with one base name the same one
  // wins on every machine.
  for (const FolderItem& item : folder.Items()) {
    fSound.push_back(item);
    sSoundName.push_back(BaseName(item.Name()));
  }
  AddSound("dh", "SndDrop", 50);
  AddSound("mh", "DropHard", 50);
  AddSound("go", "GameOver", 50);
  AddSound("fr", "RowBlink", 20);
  AddSound("mp", "MovePiece", 100);
  AddSound("rp", "FlipPiece", 25);
  AddSound("rb", "FlipBoard", 15);
  AddSound("nl", "LevelUp", 15);
  AddSound("tc", "BoardCleared", 25);
  fSound.clear();
  sSoundName.clear();
}

void AddSound(const std::string& code, const std::string& baseName, int32_t volume) {
  for (size_t i = 0; i < sSoundName.size(); ++i) {
    if (sSoundName[i] != baseName) continue;
    const FolderItem& item = fSound[i];
    if (!item.Exists()) return;
    EventSound.push_back(Sound::Open(item));
    CodeLookup.push_back(code);
    EventVolume.push_back(volume);
    return;
  }
}

}  // namespace EventManager
