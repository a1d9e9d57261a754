#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One finished game in the highscore table.
struct HighscoreEntry {
  std::string name;
  int32_t score = 0;
  bool isNew = false;  // added by the latest AddScore of this run
  bool user = false;   // entered by the player on this machine
  double date = 0;     // Date::TotalSeconds when it was added
  int32_t gt = 0;      // play time in ticks
  int32_t level = 0;
  int32_t Lines = 0;
  std::string size;  // "20x20"
};

// The finished game's figures that the table keeps, as the board holds them.
struct HighscoreGame {
  int32_t score = 0;
  int32_t Level = 0;
  int32_t linesCleared = 0;
  int32_t iGameTotalTime = 0;
  int32_t FieldWidth = 0;
  int32_t FieldHeight = 0;
};

// The highscore table, sorted by score (highest first) and at most 101 rows
// long, stored inside the preferences file as nested keyed lists.
namespace HighscoreManager {

extern std::vector<HighscoreEntry> dEntry;

// Adds the game under the name, sorts and trims the table, and writes the
// preferences file.
void AddScore(const std::string& name, const HighscoreGame& game);
// Takes the figures from a board, whose public state is read directly.
template <class Board>
void AddScore(const std::string& name, const Board& board) {
  AddScore(name, HighscoreGame{board.score, board.Level, board.linesCleared, board.iGameTotalTime,
                               board.FieldWidth, board.FieldHeight});
}

// Replaces the table by the one stored in the text ("" empties it), read
// no further than the rows the table keeps; a row whose board is none of
// the game's sizes is left out. Answers false when the text was damaged:
// its rows are then whatever could be read.
bool LoadScores(std::string text);
std::string StoreScores();
// Sorts by score, highest first (equal scores keep their order), and keeps
// the rows 0 to upperBound.
void TrimList(int32_t upperBound);

}  // namespace HighscoreManager
