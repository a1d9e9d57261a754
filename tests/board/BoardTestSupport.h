#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "framework/Random.h"
#include "framework/Window.h"
#include "storage/PreferenceVariables.h"
#include "support/CuePlays.h"

// The board with its protected state reachable, as a subclass sees it.
class TestBoard : public GameCanvas {
 public:
  using GameCanvas::GameCanvas;

  using GameCanvas::cBlockLookup;
  using GameCanvas::DeleteFilledRows;
  using GameCanvas::DeleteRow;
  using GameCanvas::DrawBlock;
  using GameCanvas::FlattenCurrentPiece;
  using GameCanvas::GameLost;
  using GameCanvas::InitVariablesToBoard;
  using GameCanvas::InternalRotateLeft;
  using GameCanvas::LastLastShapeNumber;
  using GameCanvas::LastShapeNumber;
  using GameCanvas::mCurrentPiece;
  using GameCanvas::mCurrentPieceType;
  using GameCanvas::mCurrentX;
  using GameCanvas::mNextPiece;
  using GameCanvas::mNextPieceType;
  using GameCanvas::mRandom;
  using GameCanvas::mRunning;
  using GameCanvas::mStartLevel;
  using GameCanvas::NewPiece;
  using GameCanvas::PaintBlock;
  using GameCanvas::pBackFade;
  using GameCanvas::pBlock;
  using GameCanvas::RowsFilled;
  using GameCanvas::ShapeMatrix;

  // Puts a piece of that kind, as dealt, at (x, y).
  void SetPiece(int32_t type, int32_t x, int32_t y) {
    mCurrentPieceType = type;
    mCurrentPiece = ShapeMatrix(type);
    mCurrentX = x;
    mCurrentY = y;
  }
  // Fills a whole row with value, leaving the listed columns empty.
  void FillRow(int32_t row, int32_t value, std::initializer_list<int32_t> gaps = {}) {
    for (int32_t c = 0; c <= xBoardBounds; ++c) mBlockField(c, row) = value;
    for (int32_t c : gaps) mBlockField(c, row) = 0;
  }
  void ClearField() { mBlockField.Redim(xBoardBounds, yBoardBounds); }
};

// The piece matrix as rows of "X" and ".", top row first.
inline std::vector<std::string> Rows(const Array2D<bool>& m) {
  std::vector<std::string> rows;
  for (int32_t j = 0; j <= m.Ubound2(); ++j) {
    std::string row;
    for (int32_t i = 0; i <= m.Ubound1(); ++i) row += m(i, j) ? 'X' : '.';
    rows.push_back(row);
  }
  return rows;
}

inline std::shared_ptr<Sound> CueSound(const std::string& code) {
  EventManager::LoadSounds();
  for (size_t i = 0; i < EventManager::CodeLookup.size(); ++i) {
    if (EventManager::CodeLookup[i] == code) return EventManager::EventSound[i];
  }
  return nullptr;
}

// Forgets the cue table, so the next cue builds it again.
inline void ForgetSounds() {
  EventManager::CodeLookup.clear();
  EventManager::EventSound.clear();
  EventManager::EventVolume.clear();
  EventManager::fSound.clear();
  EventManager::sSoundName.clear();
  EventManager::bSoundsLoaded = false;
}

// A seed for the board's generator whose first draw of NewPiece gives no
// net turn (0 or 4 turns), or exactly `turns` when turns is 1 to 3.
inline int64_t SeedForTurns(int32_t turns) {
  for (int64_t seed = 1;; ++seed) {
    Random r(seed);
    int32_t t = r.InRange(0, 4);
    if ((turns == 0 && (t == 0 || t == 4)) || (turns != 0 && t == turns)) return seed;
  }
}

// A window holding one opened board, sound effects on at the default
// volume, and a log of the board's events in the order they came.
class BoardTest : public testing::Test {
 protected:
  void SetUp() override {
    PreferenceVariables::bSoundEffects = true;
    PreferenceVariables::bSoundEffectsSpatial = true;
    PreferenceVariables::iEffectsVolume = 50;
    board = window.Add<TestBoard>();
    board->SetBounds(0, 0, 20, 20);
    board->RaiseOpen();
    board->PieceLanded.Bind([this] { log.push_back("landed"); });
    board->GameOver.Bind(
        [this] { log.push_back(std::string("over running=") + (board->Running() ? "1" : "0")); });
    board->RowsCleared.Bind([this](int32_t n) {
      log.push_back("cleared " + std::to_string(n) + " nl=" + std::to_string(CuePlays("nl")));
    });
    board->ScoreboardNeedsUpdate.Bind([this] { log.push_back("scoreboard"); });
    board->NewLevel.Bind([this] {
      log.push_back("newlevel " + std::to_string(board->Level) +
                    " nl=" + std::to_string(CuePlays("nl")));
    });
    board->BackgroundPaint.Bind([this](Graphics&) { log.push_back("redraw"); });
  }

  // Starts a game of the given size at level, with a fixed sequence.
  void StartGame(int32_t size, int32_t level, int64_t seed = 7) {
    board->FieldWidth = size;
    board->FieldHeight = size;
    Random::Default().Seed(seed);
    board->Start(level);
    log.clear();
  }

  // The log without its redraws.
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const std::string& e : log) {
      if (e != "redraw") events.push_back(e);
    }
    return events;
  }

  Window window;
  TestBoard* board = nullptr;
  std::vector<std::string> log;
};
