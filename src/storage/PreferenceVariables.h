#pragma once

#include <cstdint>
#include <string>

// The player's settings and the state that outlives a run. Read and
// assigned directly; the preferences file fills them at start-up.
namespace PreferenceVariables {

extern std::string sUserName;
extern bool bShowGhost;
extern bool bShowRulesAtStartup;
extern bool bPlayMusic;
extern bool bSoundEffects;
extern bool bSoundEffectsSpatial;
extern int32_t iEffectsVolume;
extern int32_t iMusicVolume;
extern int32_t iTunesPlayingMode;
extern bool bWarnTunesPause;
extern int32_t iBoardSize;
extern int32_t iHighscoreInfoSet;
extern int32_t iLevelStart;
extern int32_t iMaximumLevelReached;
extern std::string GameState;
extern int32_t RunCount;
extern bool ShownReviewDialog;
extern bool bSoftwareUpdateCheckOnStartup;
extern std::string sSoftwareUpdateCheckLastVersion;
extern std::string sSoftwareUpdateCheckURL;
extern std::string sSoftwareUpdateHomepageURL;
extern double dLastUpdateCheck;
extern int32_t iKeyDropDown;
extern int32_t iKeyMoveLeft;
extern int32_t iKeyMoveRight;
extern int32_t iKeyRotateLeft;
extern int32_t iKeyRotateRight;
extern int32_t iKeyStepDown;
extern bool Fullscreen;
extern int32_t iKeyEleminator;

}  // namespace PreferenceVariables
