#pragma once

#include <sstream>

#include "FuzzCheck.h"
#include "board/GameCanvas.h"
#include "framework/Random.h"
#include "framework/Window.h"

namespace fuzzcheck {

// The board with the state a record sets, and the rest, readable.
class SavedGameBoard : public GameCanvas {
 public:
  using GameCanvas::GameCanvas;

  // What a saved-game record holds.
  std::string PlayState() const {
    std::ostringstream o;
    o << FieldWidth << 'x' << FieldHeight << ' ' << xBoardBounds << ',' << yBoardBounds << " lv"
      << Level << " sc" << score << " tm" << iGameTotalTime << " ln" << linesCleared << " rtr"
      << RotateToRight << " rt" << IsRotated << " cm" << CheatMode << " cp" << mCurrentPieceType
      << '@' << mCurrentX << ',' << mCurrentY << Matrix(mCurrentPiece) << " np" << mNextPieceType
      << Matrix(mNextPiece) << "\n";
    for (int32_t r = 0; r <= mBlockField.Ubound2(); ++r) {
      for (int32_t c = 0; c <= mBlockField.Ubound1(); ++c) o << mBlockField(c, r) << ' ';
      o << "\n";
    }
    return o.str();
  }

  // Everything a refused record must leave as it was.
  std::string WholeState() const {
    std::ostringstream o;
    o << PlayState() << "run" << mRunning << " start" << mStartLevel << " hist"
      << LastLastShapeNumber << ',' << LastShapeNumber << " last" << iGameLastCycleTick << " ghost"
      << ShowGhost << " anim" << IsAnimating() << " grid" << grid->GetState() << " buffer"
      << Buffer.get();
    return o.str();
  }

  // A record that reloads passes these: a game's field, cells of the game's
  // kinds, pieces of the game's kinds with the falling one inside the field.
  bool Consistent() const {
    auto kind = [](int32_t t) { return (t >= kBar3 && t <= kGapBar) || t == kEleminator; };
    bool ok =
        FieldWidth == FieldHeight && (FieldWidth == 16 || FieldWidth == 20 || FieldWidth == 24) &&
        xBoardBounds == FieldWidth - 1 && yBoardBounds == FieldHeight - 1 &&
        mBlockField.Ubound1() == xBoardBounds && mBlockField.Ubound2() == yBoardBounds &&
        mRunning && iGameLastCycleTick == 0 && mStartLevel == Level && kind(mCurrentPieceType) &&
        kind(mNextPieceType) && mCurrentPiece.HasElements() && mNextPiece.HasElements() &&
        mCurrentX >= 0 && mCurrentY >= 0 && mCurrentX + mCurrentPiece.Ubound1() <= xBoardBounds &&
        mCurrentY + mCurrentPiece.Ubound2() <= yBoardBounds &&
        mNextPiece.Ubound1() <= xBoardBounds && mNextPiece.Ubound2() <= yBoardBounds;
    for (int32_t r = 0; ok && r <= yBoardBounds; ++r) {
      for (int32_t c = 0; ok && c <= xBoardBounds; ++c) {
        ok = mBlockField(c, r) == 0 || kind(mBlockField(c, r));
      }
    }
    return ok;
  }

  // The same game in progress before every input, so runs repeat.
  void SetUpGame() {
    Random::Default().Seed(5);
    FieldWidth = FieldHeight = 16;
    RotateToRight = true;
    ShowGhost = true;
    Start(3);
    score = 420;
    for (int i = 0; i < 6; ++i) GameCycle();
    MoveLeft();
  }

 private:
  static std::string Matrix(const Array2D<bool>& m) {
    std::string s = "[";
    for (int32_t j = 0; j <= m.Ubound2(); ++j) {
      for (int32_t i = 0; i <= m.Ubound1(); ++i) s += m(i, j) ? 'X' : '.';
      s += '/';
    }
    return s + "]";
  }
};

// Whatever the bytes, loading them never crashes and shows the keyed list's
// message at most once; a refused record leaves the game exactly as it was;
// an accepted one sets up a sound game that saves and reloads the same.
inline int SavedGameLoad(const uint8_t* data, size_t size) {
  static Window* window = new Window;
  static SavedGameBoard* board = [] {
    auto* b = window->Add<SavedGameBoard>();
    b->SetBounds(0, 0, 40, 40);
    b->BoardWidth = b->BoardHeight = 40;
    b->RaiseOpen();
    return b;
  }();
  static SavedGameBoard* again = [] {
    auto* b = window->Add<SavedGameBoard>();
    b->SetBounds(0, 0, 40, 40);
    b->BoardWidth = b->BoardHeight = 40;
    b->RaiseOpen();
    return b;
  }();

  CountMessages();
  board->SetUpGame();
  std::string before = board->WholeState();
  bool loaded = board->LoadState(Bytes(data, size));
  FUZZ_CHECK(gMessages <= 1);
  if (!loaded) {
    FUZZ_CHECK(board->WholeState() == before);
    return 0;
  }
  FUZZ_CHECK(gMessages == 0);
  FUZZ_CHECK(board->Consistent());
  std::string saved = board->SaveState();
  again->SetUpGame();
  FUZZ_CHECK(again->LoadState(saved));
  FUZZ_CHECK(gMessages == 0);
  FUZZ_CHECK(again->PlayState() == board->PlayState());
  FUZZ_CHECK(again->SaveState() == saved);
  return 0;
}

}  // namespace fuzzcheck
