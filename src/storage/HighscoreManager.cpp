#include "storage/HighscoreManager.h"

#include <algorithm>

#include "framework/Date.h"
#include "framework/Numbers.h"
#include "framework/StateReset.h"
#include "storage/EasyPreferenceManager.h"
#include "storage/KeyList.h"

namespace HighscoreManager {
std::vector<HighscoreEntry> dEntry;
[[maybe_unused]] const bool kReset = StateReset::Register([] { dEntry.clear(); });
}  // namespace HighscoreManager

namespace {
constexpr int32_t kHighestRow = 100;

// The size texts of the boards the game plays, as AddScore writes them.
bool IsBoardOfTheGame(const std::string& size) {
  return size == "16x16" || size == "20x20" || size == "24x24";
}
}  // namespace

void HighscoreManager::AddScore(const std::string& name, const HighscoreGame& game) {
  Date now;
  for (auto& entry : dEntry) entry.isNew = false;
  HighscoreEntry entry;
  entry.name = name;
  entry.score = game.score;
  entry.isNew = true;
  entry.user = true;
  entry.date = now.TotalSeconds();
  entry.gt = game.iGameTotalTime;
  entry.level = game.Level;
  entry.Lines = game.linesCleared;
  entry.size = Str(game.FieldWidth) + "x" + Str(game.FieldHeight);
  dEntry.push_back(std::move(entry));
  TrimList(kHighestRow);
  EasyPreferenceManager::PreferencesWrite();
}

void HighscoreManager::TrimList(int32_t upperBound) {
  // Compared, not negated: the lowest Int32 score has no negation.
  std::stable_sort(
      dEntry.begin(), dEntry.end(),
      [](const HighscoreEntry& a, const HighscoreEntry& b) { return a.score > b.score; });
  int64_t keep = std::max<int64_t>(int64_t{upperBound} + 1, 0);
  if (keep < static_cast<int64_t>(dEntry.size())) dEntry.resize(static_cast<size_t>(keep));
}

std::string HighscoreManager::StoreScores() {
  KeyList outer;
  KeyList inner;
  outer.BinaryFormat = outer.OptimizeBinaryLengthData = true;
  inner.BinaryFormat = inner.OptimizeBinaryLengthData = true;
  for (const auto& entry : dEntry) {
    inner.RemoveAllItems();
    inner.AddItem("n", entry.name);
    inner.AddItem("s", static_cast<double>(entry.score));
    if (entry.user) inner.AddItem("u", "t");
    inner.AddItem("d", entry.date);
    inner.AddItem("t", static_cast<double>(entry.gt));
    inner.AddItem("L", static_cast<double>(entry.level));
    inner.AddItem("e", static_cast<double>(entry.Lines));
    inner.AddItem("b", entry.size);
    outer.AddItem("i", inner.GetData());
  }
  return outer.GetData();
}

bool HighscoreManager::LoadScores(std::string text) {
  TrimList(-1);
  bool clean = true;
  if (!text.empty()) {
    KeyList outer;
    outer.BinaryFormat = true;
    // Only as many rows as the table keeps, each once and in stored order:
    // every writer stores the table sorted, so they are its highest.
    size_t rows = 0;
    outer.KeepItem = [&](std::string_view key) {
      return key == "i" && rows++ <= static_cast<size_t>(kHighestRow);
    };
    outer.AddData(std::move(text));
    clean = outer.AllInputParsed();
    // Only complete rows are taken, so an item that has begun but cannot be
    // finished never holds the reading up.
    for (int32_t i = 0; i < outer.ItemCount(); ++i) {
      KeyList row;
      row.BinaryFormat = true;
      row.AddData(outer.GetItem(i));
      clean = clean && row.AllInputParsed();
      HighscoreEntry entry;
      entry.size = row.GetItem("b");
      // No game of ours: the row was made or changed elsewhere.
      if (!IsBoardOfTheGame(entry.size)) continue;
      entry.name = row.GetItem("n");
      entry.score = CLong(row.GetItem("s"));
      entry.isNew = false;
      entry.user = !row.GetItem("u").empty();
      entry.date = Val(row.GetItem("d"));
      entry.gt = CLong(row.GetItem("t"));
      entry.level = CLong(row.GetItem("L"));
      entry.Lines = CLong(row.GetItem("e"));
      dEntry.push_back(std::move(entry));
    }
  }
  TrimList(kHighestRow);
  return clean;
}
