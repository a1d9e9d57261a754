#pragma once

#include <algorithm>

#include "FuzzCheck.h"
#include "storage/HighscoreManager.h"

namespace fuzzcheck {

inline bool SameTable(const std::vector<HighscoreEntry>& a, const std::vector<HighscoreEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].score != b[i].score || a[i].user != b[i].user ||
        a[i].gt != b[i].gt || a[i].level != b[i].level || a[i].Lines != b[i].Lines ||
        a[i].size != b[i].size || !NearlyEqual(a[i].date, b[i].date)) {
      return false;
    }
  }
  return true;
}

inline bool Sorted(const std::vector<HighscoreEntry>& table) {
  return table.size() <= 101 &&
         std::is_sorted(table.begin(), table.end(),
                        [](const auto& x, const auto& y) { return x.score > y.score; });
}

// Every row is a game of one of the boards the game plays.
inline bool GameBoardsOnly(const std::vector<HighscoreEntry>& table) {
  return std::all_of(table.begin(), table.end(), [](const HighscoreEntry& e) {
    return e.size == "16x16" || e.size == "20x20" || e.size == "24x24";
  });
}

// Whatever a stored table holds, it loads as at most 101 sorted rows of the
// game's boards, and storing and loading those again keeps them.
inline int HighscoreLoadStoreLoad(const uint8_t* data, size_t size) {
  CountMessages();
  HighscoreManager::LoadScores(Bytes(data, size));
  FUZZ_CHECK(Sorted(HighscoreManager::dEntry));
  FUZZ_CHECK(GameBoardsOnly(HighscoreManager::dEntry));
  auto first = HighscoreManager::dEntry;
  std::string stored = HighscoreManager::StoreScores();
  gMessages = 0;
  FUZZ_CHECK(HighscoreManager::LoadScores(stored));
  FUZZ_CHECK(gMessages == 0);
  FUZZ_CHECK(SameTable(first, HighscoreManager::dEntry));
  return 0;
}

}  // namespace fuzzcheck
