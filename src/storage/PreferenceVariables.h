#pragma once

#include <cstdint>
#include <string>

// The player's settings and the small state that outlives a run, read and
// assigned directly by whoever needs them. Each starts at its type's zero
// value; the preferences file fills in the stored values (or the defaults)
// at start-up and writes them back, so in memory they are the truth.
namespace PreferenceVariables {

extern std::string sUserName;  // proposed name for a new highscore
extern bool bShowGhost;        // draw the drop guide
extern bool bShowRulesAtStartup;
extern bool bPlayMusic;  // kept in the file only
extern bool bSoundEffects;
extern bool bSoundEffectsSpatial;  // cues follow the piece's column
extern int32_t iEffectsVolume;     // percent (0 to 100), on top of each cue's own volume
extern int32_t iMusicVolume;       // percent, kept in the file only
extern int32_t iTunesPlayingMode;  // kept in the file only
extern bool bWarnTunesPause;       // kept in the file only
extern int32_t iBoardSize;         // board-size row: 0 is 16, 1 is 20, 2 is 24 cells a side
extern int32_t iHighscoreInfoSet;  // column set of the highscores page, 0 to 2
extern int32_t iLevelStart;
extern int32_t iMaximumLevelReached;
extern std::string GameState;  // the interrupted game's record
extern int32_t RunCount;
extern bool ShownReviewDialog;
extern bool bSoftwareUpdateCheckOnStartup;
extern std::string sSoftwareUpdateCheckLastVersion;
extern std::string sSoftwareUpdateCheckURL;
extern std::string sSoftwareUpdateHomepageURL;
extern double dLastUpdateCheck;  // date seconds of the last update request

// Play keys, as key codes (letters in lower case).
extern int32_t iKeyDropDown;
extern int32_t iKeyMoveLeft;
extern int32_t iKeyMoveRight;
extern int32_t iKeyRotateLeft;
extern int32_t iKeyRotateRight;
extern int32_t iKeyStepDown;

// The play keys where the file has none and after the settings page's
// reset: the arrows move and turn, space steps down, "d" drops.
inline constexpr int32_t kDefaultKeyDropDown = 100;
inline constexpr int32_t kDefaultKeyMoveLeft = 28;
inline constexpr int32_t kDefaultKeyMoveRight = 29;
inline constexpr int32_t kDefaultKeyRotateLeft = 30;
inline constexpr int32_t kDefaultKeyRotateRight = 31;
inline constexpr int32_t kDefaultKeyStepDown = 32;

// The six play keys back to their defaults.
void SetDefaultPlayKeys();

extern bool Fullscreen;
// Not stored; nothing assigns it.
extern int32_t iKeyEleminator;

}  // namespace PreferenceVariables
