#include <gtest/gtest.h>

#include "storage/PreferenceVariables.h"

namespace pv = PreferenceVariables;

// Nothing may read a setting before the preferences file is read; until then
// every one holds its type's zero value, the key of the one-cell piece too
// (nothing ever assigns that one).
TEST(PreferenceVariables, StartAtTheZeroValueOfTheirType) {
  for (const std::string* s : {&pv::sUserName, &pv::GameState, &pv::sSoftwareUpdateCheckLastVersion,
                               &pv::sSoftwareUpdateCheckURL, &pv::sSoftwareUpdateHomepageURL}) {
    EXPECT_EQ(*s, "");
  }
  for (const bool* b :
       {&pv::bShowGhost, &pv::bShowRulesAtStartup, &pv::bPlayMusic, &pv::bSoundEffects,
        &pv::bSoundEffectsSpatial, &pv::bWarnTunesPause, &pv::ShownReviewDialog,
        &pv::bSoftwareUpdateCheckOnStartup, &pv::Fullscreen}) {
    EXPECT_FALSE(*b);
  }
  for (const int32_t* i :
       {&pv::iEffectsVolume, &pv::iMusicVolume, &pv::iTunesPlayingMode, &pv::iBoardSize,
        &pv::iHighscoreInfoSet, &pv::iLevelStart, &pv::iMaximumLevelReached, &pv::RunCount,
        &pv::iKeyDropDown, &pv::iKeyMoveLeft, &pv::iKeyMoveRight, &pv::iKeyRotateLeft,
        &pv::iKeyRotateRight, &pv::iKeyStepDown, &pv::iKeyEleminator}) {
    EXPECT_EQ(*i, 0);
  }
  EXPECT_EQ(pv::dLastUpdateCheck, 0.0);
}
