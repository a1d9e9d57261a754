/*
 * Defines the settings declared in the header, each at its type's zero value, and registers Reset
 * with StateReset so that those zero values can be restored later. SetDefaultPlayKeys is the only
 * code here that writes non-zero values, and it writes only to the six play keys.
 */
#include "storage/PreferenceVariables.h"

#include "framework/StateReset.h"

namespace PreferenceVariables {

std::string sUserName;
bool bShowGhost = false;
bool bShowRulesAtStartup = false;
bool bPlayMusic = false;
bool bSoundEffects = false;
bool bSoundEffectsSpatial = false;
int32_t iEffectsVolume = 0;
int32_t iMusicVolume = 0;
int32_t iTunesPlayingMode = 0;
bool bWarnTunesPause = false;
int32_t iBoardSize = 0;
int32_t iHighscoreInfoSet = 0;
int32_t iLevelStart = 0;
int32_t iMaximumLevelReached = 0;
std::string GameState;
int32_t RunCount = 0;
bool ShownReviewDialog = false;
bool bSoftwareUpdateCheckOnStartup = false;
std::string sSoftwareUpdateCheckLastVersion;
std::string sSoftwareUpdateCheckURL;
std::string sSoftwareUpdateHomepageURL;
double dLastUpdateCheck = 0;

int32_t iKeyDropDown = 0;
int32_t iKeyMoveLeft = 0;
int32_t iKeyMoveRight = 0;
int32_t iKeyRotateLeft = 0;
int32_t iKeyRotateRight = 0;
int32_t iKeyStepDown = 0;

bool Fullscreen = false;
int32_t iKeyEleminator = 0;

// Touches only the six play keys; every other setting keeps its value.
void SetDefaultPlayKeys() {
  iKeyDropDown = kDefaultKeyDropDown;
  iKeyMoveLeft = kDefaultKeyMoveLeft;
  iKeyMoveRight = kDefaultKeyMoveRight;
  iKeyRotateLeft = kDefaultKeyRotateLeft;
  iKeyRotateRight = kDefaultKeyRotateRight;
  iKeyStepDown = kDefaultKeyStepDown;
}

namespace {

// Back to the zero values the program starts with.
void Reset() {
  sUserName.clear();
  bShowGhost = bShowRulesAtStartup = bPlayMusic = bSoundEffects = bSoundEffectsSpatial = false;
  iEffectsVolume = iMusicVolume = iTunesPlayingMode = 0;
  bWarnTunesPause = false;
  iBoardSize = iHighscoreInfoSet = iLevelStart = iMaximumLevelReached = 0;
  GameState.clear();
  RunCount = 0;
  ShownReviewDialog = bSoftwareUpdateCheckOnStartup = false;
  sSoftwareUpdateCheckLastVersion.clear();
  sSoftwareUpdateCheckURL.clear();
  sSoftwareUpdateHomepageURL.clear();
  dLastUpdateCheck = 0;
  // The play keys go back to 0, not to their defaults. After a reset they stay 0 until
  // SetDefaultPlayKeys or another assignment sets them.
  iKeyDropDown = iKeyMoveLeft = iKeyMoveRight = iKeyRotateLeft = iKeyRotateRight = iKeyStepDown = 0;
  Fullscreen = false;
  iKeyEleminator = 0;
}

// The call runs while this file's statics are initialized; kReset only holds its result so that
// the call is made.
[[maybe_unused]] const bool kReset = StateReset::Register(Reset);

}  // namespace

}  // namespace PreferenceVariables
