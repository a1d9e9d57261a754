/*
 * Fuzzes reading the preferences file. The input bytes replace the file and are read into the
 * shared preference, highscore and window-bounds state, which is then checked against its ranges.
 * That state is written, cleared and read again, and everything but the launch count must come
 * back unchanged. ForgetStoredState runs before each read so the result reflects only what the
 * file held. SettingsText turns the settings into one string that can be compared.
 */
#pragma once

#include <filesystem>
#include <fstream>

#include "FuzzCheck.h"
#include "HighscoreCheck.h"
#include "storage/EasyPreferenceManager.h"
#include "storage/HighscoreManager.h"
#include "storage/MyWindowManager.h"
#include "storage/PreferenceVariables.h"

namespace fuzzcheck {

// Empties the window records and highscore rows, so each read starts with none.
inline void ForgetStoredState() {
  MyWindowManager::sKey.clear();
  MyWindowManager::iLeft.clear();
  MyWindowManager::iTop.clear();
  MyWindowManager::iWidth.clear();
  MyWindowManager::iHeight.clear();
  HighscoreManager::dEntry.clear();
}

// The settings as one text (reals to seven decimals).
inline std::string SettingsText() {
  namespace PV = PreferenceVariables;
  std::string t;
  for (bool b : {PV::bShowGhost, PV::bShowRulesAtStartup, PV::bPlayMusic, PV::bSoundEffects,
                 PV::bSoundEffectsSpatial, PV::bWarnTunesPause, PV::ShownReviewDialog,
                 PV::bSoftwareUpdateCheckOnStartup, PV::Fullscreen}) {
    t += b ? "T" : "F";
  }
  for (int32_t i : {PV::iEffectsVolume, PV::iMusicVolume, PV::iTunesPlayingMode, PV::iBoardSize,
                    PV::iHighscoreInfoSet, PV::iLevelStart, PV::iMaximumLevelReached,
                    PV::iKeyDropDown, PV::iKeyMoveLeft, PV::iKeyMoveRight, PV::iKeyRotateLeft,
                    PV::iKeyRotateRight, PV::iKeyStepDown}) {
    t += "|" + std::to_string(i);
  }
  for (const std::string* s : {&PV::sUserName, &PV::GameState, &PV::sSoftwareUpdateCheckLastVersion,
                               &PV::sSoftwareUpdateCheckURL, &PV::sSoftwareUpdateHomepageURL}) {
    // Each string is prefixed with its length, so different splits can't give the same text; for
    // example "ab","c" gives |2:ab|1:c while "a","bc" gives |1:a|2:bc.
    t += "|" + std::to_string(s->size()) + ":" + *s;
  }
  return t;
}

// Any file reads without crashing and with one damage message at most,
// its volumes and highscore rows within their ranges; what was read writes
// and reads back the same (the launch count aside).
inline int PreferencesRead(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  namespace PV = PreferenceVariables;
  CountMessages();
  FolderItem file = EasyPreferenceManager::GetPrefFile(true);
  FUZZ_CHECK(file.IsValid());
  std::error_code ec;
  // Errors go into ec and are ignored, since the path may not exist.
  fs::remove_all(file.Path().string() + ".unreadable", ec);
  std::ofstream(file.Path(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  ForgetStoredState();
  EasyPreferenceManager::PreferencesRead();
  // A damaged file may show one message; none is allowed after the write and reread below.
  FUZZ_CHECK(gMessages <= 1);
  FUZZ_CHECK(Sorted(HighscoreManager::dEntry));
  FUZZ_CHECK(GameBoardsOnly(HighscoreManager::dEntry));
  FUZZ_CHECK(PV::iEffectsVolume >= 0 && PV::iEffectsVolume <= 100);
  FUZZ_CHECK(PV::iMusicVolume >= 0 && PV::iMusicVolume <= 100);
  std::string settings = SettingsText();
  // The run count and last check time are kept out of SettingsText: the count is expected one
  // higher after the next read, and the time is compared within NearlyEqual's margin.
  int32_t runCount = PV::RunCount;
  double lastCheck = PV::dLastUpdateCheck;
  auto table = HighscoreManager::dEntry;
  std::string windows = MyWindowManager::WindowBoundsString();

  gMessages = 0;
  EasyPreferenceManager::PreferencesWrite();
  FUZZ_CHECK(gMessages == 0);
  ForgetStoredState();
  EasyPreferenceManager::PreferencesRead();
  FUZZ_CHECK(gMessages == 0);
  FUZZ_CHECK(SettingsText() == settings);
  // Each read adds one launch, except at INT32_MAX, where the count stays; for example 7 reads
  // back as 8.
  FUZZ_CHECK(PV::RunCount == (runCount == INT32_MAX ? runCount : runCount + 1));
  FUZZ_CHECK(NearlyEqual(PV::dLastUpdateCheck, lastCheck));
  FUZZ_CHECK(SameTable(HighscoreManager::dEntry, table));
  FUZZ_CHECK(MyWindowManager::WindowBoundsString() == windows);
  return 0;
}

}  // namespace fuzzcheck
