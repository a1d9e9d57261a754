#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/FolderItem.h"
#include "framework/Sound.h"

// Short sound cues for game events, each named by a two-letter code and
// tied to a sound file of the bundle's resources folder and a volume of
// its own. The table is built once per run, on the first cue (or when the
// window prepares a game) while sound effects are on.
namespace EventManager {

// The cue table: same index in all three, in the order the cues were added.
extern std::vector<std::string> CodeLookup;
extern std::vector<std::shared_ptr<Sound>> EventSound;  // nullptr: not a sound
extern std::vector<int32_t> EventVolume;                // the cue's own volume, percent

extern bool bSoundsLoaded;
// The resources folder's items and their base names, only while the table
// is being built.
extern std::vector<FolderItem> fSound;
extern std::vector<std::string> sSoundName;

// Plays the cue of code at pan (-100 left to 100 right) and volume (percent
// of the cue's own volume; -1 is the player's effects volume). A cue still
// sounding starts again; an unknown code or a missing file plays nothing.
void HandleEvent(const std::string& code, int32_t pan, int32_t volume);
void LoadSounds();
void AddSound(const std::string& code, const std::string& baseName, int32_t volume);

}  // namespace EventManager
