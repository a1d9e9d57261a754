#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/EventManager.h"
#include "board/GameCanvas.h"
#include "controls/EmbossStaticText.h"
#include "controls/SmallPopupBlack.h"
#include "controls/cButtonBlack.h"
#include "controls/cDoubleBufferCanvas.h"
#include "effects/RetinaSupport.h"
#include "framework/Canvas.h"
#include "framework/Clock.h"
#include "framework/PagePanel.h"
#include "framework/Random.h"
#include "storage/PreferenceVariables.h"
#include "support/CuePlays.h"
#include "window/winGame.h"

// The board's protected play state, reached through pointers to members
// taken as a subclass may take them.
struct BoardAccess : GameCanvas {
  static int32_t& X(GameCanvas& b) { return b.*(&BoardAccess::mCurrentX); }
  static Array2D<bool>& Piece(GameCanvas& b) { return b.*(&BoardAccess::mCurrentPiece); }
  static int32_t& PieceType(GameCanvas& b) { return b.*(&BoardAccess::mCurrentPieceType); }
  static int32_t& NextPieceType(GameCanvas& b) { return b.*(&BoardAccess::mNextPieceType); }
  static Array2D<bool> Shape(int32_t type) { return ShapeMatrix(type); }

  // Puts a piece of that kind, as dealt, at (x, y).
  static void SetPiece(GameCanvas& b, int32_t type, int32_t x, int32_t y) {
    PieceType(b) = type;
    Piece(b) = Shape(type);
    X(b) = x;
    b.mCurrentY = y;
  }
  // Fills a whole row with value, leaving the listed columns empty.
  static void FillRow(GameCanvas& b, int32_t row, int32_t value, std::vector<int32_t> gaps = {}) {
    for (int32_t c = 0; c <= b.xBoardBounds; ++c) b.mBlockField(c, row) = value;
    for (int32_t c : gaps) b.mBlockField(c, row) = 0;
  }
  static void ClearField(GameCanvas& b) { b.mBlockField.Redim(b.xBoardBounds, b.yBoardBounds); }
};

// The window with a record of the pages it was asked to show.
class TestWindow : public winGame {
 public:
  struct Highscores {
    bool add;
    int32_t score;
    int32_t lines;
    int32_t tick;
  };
  std::vector<Highscores> highscores;
  int newGamePages = 0;

  void ShowHighscores(bool add) override {
    highscores.push_back({add, GameView->score, GameView->linesCleared, Ticks()});
    winGame::ShowHighscores(add);
  }
  void ShowNewGame() override {
    ++newGamePages;
    winGame::ShowNewGame();
  }
};

// Where the tests leave their pictures for a person to look at.
inline std::filesystem::path ScreenshotFolder() {
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  std::filesystem::path folder = exe.parent_path().parent_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return folder;
}

// A window opened as the program opens it, with the settings' defaults, a
// fixed random sequence and the clock under the test's hand.
class GameWindowTest : public testing::Test {
 public:
  void SetUp() override {
    DefaultSettings();
    Random::Default().Seed(4242);
    Canvas::SetBackingScaleForTests(scale);
    RetinaSupport::lastRetinaMultiple = 0;
    win = std::make_unique<TestWindow>();
    win->Show();
    Clock::Advance(1);
  }

  void TearDown() override {
    win.reset();
    Canvas::SetBackingScaleForTests(0);
    RetinaSupport::lastRetinaMultiple = 0;
  }

  static void DefaultSettings() {
    using namespace PreferenceVariables;
    SetDefaultPlayKeys();
    iKeyEleminator = 0;
    iBoardSize = 1;
    iLevelStart = 1;
    iMaximumLevelReached = 2;
    bSoundEffects = true;
    bSoundEffectsSpatial = false;
    iEffectsVolume = 50;
    bShowGhost = false;
    bShowRulesAtStartup = false;
  }

  GameCanvas& Board() { return *win->GameView; }

  // Starts a game the way a player does: the New Game page, a size and a
  // level, and Return.
  void StartGame(int32_t level = 1, int32_t sizeRow = 1) {
    PreferenceVariables::iMaximumLevelReached = std::max(level, 2);
    Click(win->btnNewGame, 10, 10);
    win->popBoardSize->SetListIndex(sizeRow);
    win->popLevelStart->SetListIndex(level - 1);
    Key(Qt::Key_Return, "\r");
    Clock::Advance(10);
  }

  // The widget that gets the keys: the window's focused control, or the
  // window itself.
  QWidget* KeyTarget() {
    QWidget* focus = win->Widget()->focusWidget();
    return focus ? focus : win->Widget();
  }

  // Types a key; answers whether anything took it.
  bool Key(int qtKey, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(KeyTarget(), &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(KeyTarget(), &release);
    return press.isAccepted();
  }
  bool Left() { return Key(Qt::Key_Left, {}); }
  bool Right() { return Key(Qt::Key_Right, {}); }
  bool Up() { return Key(Qt::Key_Up, {}); }
  bool Down() { return Key(Qt::Key_Down, {}); }
  bool Space() { return Key(Qt::Key_Space, " "); }
  bool Letter(char c) {
    const bool upper = c >= 'A' && c <= 'Z';
    return Key(Qt::Key_A + (upper ? c - 'A' : c - 'a'), QString(QChar(c)),
               upper ? Qt::ShiftModifier : Qt::NoModifier);
  }

  // A press and release of the left button at (x, y) of a control.
  void Click(Control* control, int x, int y) { Click(control->Widget(), x, y); }
  void Click(QWidget* widget, int x, int y) {
    QPointF p(x, y);
    QPointF global = widget->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
  }
  void MoveMouse(QWidget* widget, int x, int y) {
    QPointF p(x, y);
    QMouseEvent move(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  // One wheel step of 120 units; positive dy scrolls down, dx right.
  void Wheel(QWidget* widget, int dx, int dy) { WheelUnits(widget, -120 * dx, -120 * dy); }
  // A wheel event in Qt's own units and signs (up and left positive).
  void WheelUnits(QWidget* widget, int ux, int uy) {
    QPointF p(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(p, widget->mapToGlobal(p), QPoint(), QPoint(ux, uy), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
  }

  // Advances the clock until the board turn has ended.
  void FinishTurn() {
    for (int i = 0; i < 100 && win->tmrAnimateRotate->Mode() != Timer::kModeOff; ++i) {
      Clock::Advance(17);
    }
  }
  // Advances the clock until the row blink has ended.
  void FinishBlink() {
    for (int i = 0; i < 20 && Board().IsAnimating(); ++i) Clock::Advance(116);
  }

  double scale = 1;
  std::unique_ptr<TestWindow> win;
};
